// Pictures of the browser build's page in each of its screens, from a real game in Chromium:
// screenshots/web-{menu,settings-question,settings,question,toast,level-complete,game-complete,
// guide}.png and the report opened from the menu after that game (web-report.png), then the
// screens up to the first level's end again at 200 % zoom (web-zoom200-*.png; a 1366 x 768
// laptop and a 1280 x 800 tablet at 200 %, web-1366x768-zoom200-*.png and
// web-1280x800-zoom200-*.png) and in a 1024 x 600 window (web-1024x600-*.png), the carer's
// settings dialog with each of them, and the installable app: an upright tablet
// (web-tablet-upright.png) and the app's own window on a tablet held sideways (web-app-*.png), and a teaching
// setting's longer message at 100 % and 200 % (web-teaching-*.png), reading aloud's "듣기"
// beside "그만하기" at 100 % and 200 % (web-listen-*.png); a centre's players: their list
// in the settings (web-players-settings.png), the question who is playing (web-chooser.png), whose
// records to show (web-records-choice.png) and the centre overview (web-overview.png).
// Reaching the game-complete screen plays all 100 questions, which takes about two minutes.
import {mkdirSync} from 'node:fs';
import path from 'node:path';

import {
  applySettings,
  lastState,
  launchBrowser,
  openGame,
  repoRoot,
  startServer,
  waitForState,
  zoomedViewport,
} from './harness.mjs';
import {installFakeSpeech, KOREAN} from './fake_speech.mjs';
import {taughtState} from './teaching_state.mjs';

const out = process.env.SCREENSHOT_DIR || path.join(repoRoot, 'screenshots');
mkdirSync(out, {recursive: true});
// The carer's settings dialog: its question, then the settings, then closed again.
async function showSettings(page, shot) {
  await page.click('#settings-button');
  await page.locator('#settings-open').waitFor({state: 'visible'});
  await shot('settings-question');
  await page.click('#settings-open');
  await page.locator('#settings-form').waitFor({state: 'visible'});
  await shot('settings');
  await page.click('#settings-form .settings-close');
  await page.waitForFunction(() => !document.getElementById('settings').open);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const {page, errors} = await openGame(await browser.newContext(), server.url);
  const shot = (name) => page.screenshot({path: path.join(out, `web-${name}.png`)});
  const answer = async () => {
    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.toastText !== '');
    await waitForState(page, (s) => s.toastText === '');
  };
  // Fonts load with the page; wait for them so the pictures show the real type.
  await page.evaluate(() => document.fonts.ready);
  await shot('menu');
  await showSettings(page, shot);

  await page.locator('#canvas').focus();
  await page.keyboard.press('i');
  await waitForState(page, (s) => s.modalKicker === 'GUIDE');
  await shot('guide');
  await page.click('#modal-primary');
  await waitForState(page, (s) => s.menuVisible);

  await page.click('[data-action="start"]');
  await waitForState(page, (s) => s.hudVisible);
  await shot('question');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Space');
  await waitForState(page, (s) => s.toastText !== '');
  await shot('toast');
  await waitForState(page, (s) => s.toastText === '');
  for (let q = 1; q < 5; q += 1) await answer();
  await waitForState(page, (s) => s.modalKicker === 'ROUND CLEAR');
  await shot('level-complete');

  for (let level = 2; level <= 20; level += 1) {
    await page.click('#modal-primary');
    await waitForState(page, (s) => s.hudVisible);
    for (let q = 0; q < 5; q += 1) await answer();
    await waitForState(page, (s) => s.modalVisible);
  }
  await waitForState(page, (s) => s.modalKicker === 'COMPLETE');
  await shot('game-complete');
  // The caregiver's report, opened from the menu in a tab of its own.
  await page.click('#modal-primary');
  await waitForState(page, (s) => s.menuVisible);
  const [report] = await Promise.all([
    page.context().waitForEvent('page'),
    page.click('#report-button'),
  ]);
  await report.waitForLoadState();
  await report.screenshot({path: path.join(out, 'web-report.png'), fullPage: true});
  if (errors.length) throw new Error(`console errors: ${errors.join('; ')}`);

  for (const [name, options] of [
    ['zoom200', zoomedViewport(1440, 900, 2)],
    ['1366x768-zoom200', zoomedViewport(1366, 768, 2)],
    ['1280x800-zoom200', zoomedViewport(1280, 800, 2)],
    ['1024x600', {viewport: {width: 1024, height: 600}}],
  ]) {
    const {page: small, errors: smallErrors} = await openGame(
      await browser.newContext(options),
      server.url,
    );
    const smallShot = (screen) =>
      small.screenshot({path: path.join(out, `web-${name}-${screen}.png`)});
    await small.evaluate(() => document.fonts.ready);
    await smallShot('menu');
    await showSettings(small, smallShot);
    await small.locator('#canvas').focus();
    await small.keyboard.press('i');
    await waitForState(small, (s) => s.modalKicker === 'GUIDE');
    await smallShot('guide');
    await small.keyboard.press('Escape');
    await waitForState(small, (s) => s.menuVisible);
    await small.click('[data-action="start"]');
    await waitForState(small, (s) => s.hudVisible);
    await smallShot('question');
    for (let q = 0; q < 5; q += 1) {
      await small.keyboard.press('Space');
      await waitForState(small, (s) => s.toastText !== '');
      if (q === 0) await smallShot('toast');
      await waitForState(small, (s) => s.toastText === '');
    }
    await waitForState(small, (s) => s.modalKicker === 'ROUND CLEAR');
    await smallShot('level-complete');
    if (smallErrors.length) throw new Error(`console errors: ${smallErrors.join('; ')}`);
  }
  // A longer message of the teaching settings over the board beside "다음", at 100 % and 200 %
  // (web-teaching-*.png): the page given the state object those settings send.
  for (const [name, zoom] of [
    ['100', 1],
    ['zoom200', 2],
  ]) {
    const context = await browser.newContext(zoomedViewport(1440, 900, zoom));
    const {page: taught} = await openGame(context, server.url);
    await taught.evaluate(() => document.fonts.ready);
    await taught.click('[data-action="start"]');
    await waitForState(taught, (s) => s.hudVisible);
    const state = JSON.stringify(taughtState(await lastState(taught)));
    await taught.evaluate((text) => window.__breloGameUi.setState(text), state);
    await taught.screenshot({path: path.join(out, `web-teaching-${name}.png`)});
    await context.close();
  }
  // The installable app: a tablet held upright (asked to turn sideways), and the app as its
  // own window shows it (standalone display, a 1280 x 800 tablet held sideways).
  const upright = await browser.newContext({
    viewport: {width: 768, height: 1024},
    hasTouch: true,
    isMobile: true,
  });
  const {page: tablet} = await openGame(upright, server.url);
  await tablet.evaluate(() => document.fonts.ready);
  await tablet.locator('#turn-sideways').waitFor({state: 'visible'});
  await tablet.screenshot({path: path.join(out, 'web-tablet-upright.png')});
  await upright.close();
  const sideways = await browser.newContext({
    viewport: {width: 1280, height: 800},
    hasTouch: true,
    isMobile: true,
  });
  const {page: app} = await openGame(sideways, server.url);
  const cdp = await sideways.newCDPSession(app);
  await cdp.send('Emulation.setEmulatedMedia', {
    features: [{name: 'display-mode', value: 'standalone'}],
  });
  await app.evaluate(() => document.fonts.ready);
  await app.screenshot({path: path.join(out, 'web-app-menu.png')});
  await app.tap('[data-action="start"]');
  await waitForState(app, (s) => s.hudVisible);
  await app.screenshot({path: path.join(out, 'web-app-question.png')});
  await sideways.close();

  // The carer's settings resume, stop_button and clear_colours on: the stop button and its
  // question, then the menu offering the level reached.
  const carer = await browser.newContext();
  const {page: set} = await openGame(carer, server.url);
  await set.evaluate(() => document.fonts.ready);
  await applySettings(set, 'resume = on\nstop_button = on\nclear_colours = on\n');
  await set.click('[data-action="start"]');
  await waitForState(set, (s) => s.hudVisible && s.stopLabel);
  await set.screenshot({path: path.join(out, 'web-settings-question.png')});
  await set.click('#stop-button');
  await waitForState(set, (s) => s.modalVisible);
  await set.screenshot({path: path.join(out, 'web-settings-stop.png')});
  await set.click('#modal-primary');
  await waitForState(set, (s) => !s.modalVisible);
  for (let q = 0; q < 5; q += 1) {
    await set.keyboard.press('Space');
    await waitForState(set, (s) => s.toastText !== '');
    await waitForState(set, (s) => s.toastText === '');
  }
  await waitForState(set, (s) => s.modalVisible);
  await set.click('[data-action="menu"]');
  await waitForState(set, (s) => s.menuVisible && s.resumeLabel);
  await set.screenshot({path: path.join(out, 'web-settings-menu.png')});
  await carer.close();

  // Reading aloud on request with a Korean voice (a fake one: this Chromium lists none) and the
  // stop button: both in the top bar, at 100 % and at 200 %, where they take a row of their own.
  for (const [name, zoom] of [
    ['question', 1],
    ['zoom200-question', 2],
  ]) {
    const context = await browser.newContext(zoomedViewport(1440, 900, zoom));
    await context.addInitScript(installFakeSpeech, [KOREAN]);
    const {page: read} = await openGame(context, server.url);
    await read.evaluate(() => document.fonts.ready);
    await applySettings(read, 'read_aloud = request\nstop_button = on\n');
    await read.click('[data-action="start"]');
    await waitForState(read, (s) => s.hudVisible && s.listenLabel);
    await read.locator('#listen-button').waitFor({state: 'visible'});
    await read.screenshot({path: path.join(out, `web-listen-${name}.png`)});
    await context.close();
  }
  // A centre's players: the list in the settings dialog, the question who is playing (a page of
  // names), whose records to show, and the centre overview after two of them played.
  const centre = await browser.newContext();
  const {page: room} = await openGame(centre, server.url);
  const names = [
    '김영희',
    '이순자',
    '박철수',
    '최말순',
    '정복동',
    '강옥자',
    '윤판례',
    '장두식',
    '임순남',
    '한금례',
    '오점순',
    '서만석',
  ];
  await room.evaluate(
    (list) =>
      localStorage.setItem(
        'karubin.players',
        'id,name,status\r\n' +
          list.map((name, k) => `p${String(k + 1).padStart(4, '0')},${name},active\r\n`).join(''),
      ),
    names,
  );
  await room.reload();
  await room.locator('#menu').waitFor({state: 'visible'});
  await room.evaluate(() => document.fonts.ready);
  await room.click('#settings-button');
  await room.click('#settings-open');
  await room.locator('#players').waitFor({state: 'visible'});
  await room.screenshot({path: path.join(out, 'web-players-settings.png')});
  await room.click('#settings-form .settings-close');
  for (const which of [0, 1]) {
    await room.click('[data-action="start"]');
    await waitForState(room, (s) => Boolean(s.chooser));
    if (which === 0) await room.screenshot({path: path.join(out, 'web-chooser.png')});
    await room.click(`#chooser-names button >> nth=${which}`);
    await waitForState(room, (s) => s.hudVisible && s.contentBlocks.length === 5);
    await room.focus('#canvas');
    for (let q = 0; q < 5; q += 1) {
      await room.keyboard.press('Space');
      await waitForState(room, (s) => s.toastText !== '');
      await waitForState(room, (s) => s.toastText === '');
    }
    await waitForState(room, (s) => s.modalVisible);
    await room.click('[data-action="menu"]');
    await waitForState(room, (s) => s.menuVisible);
  }
  await room.click('#report-button');
  await room.locator('#records-choice').waitFor({state: 'visible'});
  await room.screenshot({path: path.join(out, 'web-records-choice.png')});
  const [overview] = await Promise.all([centre.waitForEvent('page'), room.click('#records-all')]);
  await overview.waitForLoadState();
  await overview.screenshot({path: path.join(out, 'web-overview.png'), fullPage: true});
  await centre.close();
  console.log(`screenshots in ${out}`);
} finally {
  await browser.close();
  server.stop();
}
