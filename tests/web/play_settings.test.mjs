// The carer's settings resume, stop_button and clear_colours in the browser build: the keys
// they add to the state object, the page's resume and stop buttons, the stop question as the
// page's dialog, the level reached read from the page's record after a reload, and axe-core
// clean at 100 % and 200 % with them on.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {
  answerByKey,
  applySettings,
  axeViolations,
  lastState,
  launchBrowser,
  openGame,
  setZoom,
  startServer,
  waitForState,
} from './harness.mjs';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const TODAYS_KEYS = [
  'menuVisible',
  'hudVisible',
  'modalVisible',
  'blockPointer',
  'leftLines',
  'rightLines',
  'centerLine',
  'contentBlocks',
  'toastText',
  'modalKicker',
  'modalTitle',
  'modalBody',
  'modalLines',
  'primaryAction',
  'primaryLabel',
  'secondaryAction',
  'secondaryLabel',
];

const ALL_ON = 'resume = on\nstop_button = on\nclear_colours = on\n';

describe('carer settings in the page', () => {
  it('adds its keys only when on, offers the level reached after a reload and asks before stopping', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const cdp = await context.newCDPSession(page);
    const axeAt = async (screen) => {
      for (const zoom of [1, 2]) {
        await setZoom(cdp, 1440, 900, zoom);
        await page.waitForFunction(
          (w) => window.__breloCanvasMetrics.viewportWidth === w,
          1440 / zoom,
        );
        assert.deepEqual(await axeViolations(page), [], `${screen} at ${zoom * 100} %`);
      }
      await setZoom(cdp, 1440, 900, 1);
    };

    assert.deepEqual(Object.keys(await lastState(page)), TODAYS_KEYS);
    await applySettings(page, ALL_ON);
    await waitForState(page, (s) => s.clearColours === true);
    assert.deepEqual(Object.keys(await lastState(page)), [...TODAYS_KEYS, 'clearColours']);
    assert.ok(
      await page.evaluate(() => document.documentElement.classList.contains('clear-colours')),
    );
    assert.ok(await page.locator('#resume-button').isHidden(), 'no answer yet');

    // Level 1 played through, then the menu from its summary.
    await page.click('[data-action="start"]');
    await waitForState(page, (s) => s.hudVisible && s.stopLabel === '그만하기');
    assert.equal((await lastState(page)).contentBlocks.length, 5);
    await axeAt('question with the stop button');
    for (let q = 0; q < 5; q += 1) await answerByKey(page);
    await waitForState(page, (s) => s.modalVisible);
    await page.click('[data-action="menu"]');
    await waitForState(page, (s) => s.menuVisible && s.resumeLabel === '이어서 하기 (단계 2)');
    assert.equal(await page.locator('#resume-button').innerText(), '이어서 하기 (단계 2)');
    await axeAt('menu with the resume button');

    // A new page reads the level reached from the page's record.
    await page.close();
    const reopened = await openGame(context, server.url);
    const again = reopened.page;
    await applySettings(again, ALL_ON);
    await waitForState(again, (s) => s.resumeLabel === '이어서 하기 (단계 2)');
    await again.click('#resume-button');
    await waitForState(again, (s) => s.hudVisible && s.leftLines[0] === '단계 2');

    // The game's arrows reach the stop button from the answers: the page's own button shows the
    // ring, which the canvas would draw under the top bar.
    const stopOutline = () =>
      again.locator('#stop-button').evaluate((b) => getComputedStyle(b).outlineStyle);
    await again.locator('#canvas').focus();
    for (let i = 0; i < 3; ++i) await again.keyboard.press('ArrowUp');
    await waitForState(again, (s) => s.topBarFocus === 'stop');
    assert.equal(await stopOutline(), 'solid');
    await again.keyboard.press('ArrowDown');
    await waitForState(again, (s) => s.hudVisible && !('topBarFocus' in s));
    assert.equal(await stopOutline(), 'none');

    // The stop button asks; going on is focused and an Enter goes on.
    await again.click('#stop-button');
    await waitForState(again, (s) => s.modalVisible && s.modalTitle === '그만하시겠어요?');
    await again.waitForFunction(() => document.activeElement?.id === 'modal-primary');
    assert.equal(await again.locator('#modal-primary').innerText(), '계속하기');
    await again.keyboard.press('Enter');
    await waitForState(again, (s) => !s.modalVisible && s.hudVisible);
    // Asked again and stopped: the menu, still offering level 2.
    await again.click('#stop-button');
    await waitForState(again, (s) => s.modalVisible);
    await again.click('#modal-secondary');
    await waitForState(again, (s) => s.menuVisible && s.resumeLabel === '이어서 하기 (단계 2)');

    // Off again: today's keys and buttons.
    await applySettings(again, '');
    await waitForState(again, (s) => s.menuVisible && !('clearColours' in s));
    assert.deepEqual(Object.keys(await lastState(again)), TODAYS_KEYS);
    assert.ok(await again.locator('#resume-button').isHidden());
    await context.close();
    assert.deepEqual([...errors, ...reopened.errors], []);
  });
});
