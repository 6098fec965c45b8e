// The carer's settings in the page, in Chromium: the dialog behind its question lists the game's
// own settings, keeps them in the page's storage as the settings file's text, the game reads them
// back at the next start and from another tab, a refused save is said, and the page stays clean
// for axe-core with every setting on, at 100 % and 200 %.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {
  answerByKey,
  axeViolations,
  launchBrowser,
  openGame,
  setZoom,
  startGame,
  startServer,
  waitForState,
  webDir,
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

const SETTINGS_KEY = 'karubin.settings';

// A text function of the game's module: the settings the game plays with now, the rows a
// settings screen lists, the file's text for chosen `key = word` lines.
const gameText = (page, name, chosen) =>
  page.evaluate(
    ([n, c]) =>
      c === undefined
        ? window.Module.ccall(n, 'string', [], [])
        : window.Module.ccall(n, 'string', ['string'], [c]),
    [name, chosen],
  );
const rows = async (page) => JSON.parse(await gameText(page, 'game_settings_rows')).rows;
const stored = (page) => page.evaluate((key) => localStorage.getItem(key), SETTINGS_KEY);

// `key = word` lines choosing, for each row, the choice `pick(row)` gives.
const chosenLines = (list, pick) =>
  list.map((row) => `${row.key} = ${row.choices[pick(row)].word}\n`).join('');
const last = (row) => row.choices.length - 1;

async function openSettings(page) {
  await page.click('#settings-button');
  await page.locator('#settings-open').waitFor({state: 'visible'});
  await page.click('#settings-open');
  await page.locator('#settings-form').waitFor({state: 'visible'});
}

// Checks the radio buttons `pick` names (by clicking their labels) and saves.
async function chooseAndSave(page, pick) {
  for (const row of await rows(page)) {
    await page.locator(`fieldset[data-key="${row.key}"] label`).nth(pick(row)).click();
  }
  await page.click('#settings-save');
}

describe("the carer's settings dialog", () => {
  it("asks first, lists the game's settings, stores the file's text and the next start reads it", async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const defaults = await gameText(page, 'game_settings_text');
    assert.equal(defaults, await gameText(page, 'game_settings_file_text', ''));

    // By keyboard: the control opens the question only; closing it changes nothing.
    await page.focus('#settings-button');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'settings-open');
    assert.ok(await page.locator('#settings-form').isHidden());
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('settings').open);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'settings-button');
    assert.equal(await stored(page), null);

    // The rows are the game's, in its order, each at the choice the game has (the defaults).
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.locator('#settings-form').waitFor({state: 'visible'});
    const list = await rows(page);
    assert.ok(list.length > 0);
    const shown = await page.$$eval('#settings-rows fieldset', (sets) =>
      sets.map((set) => ({
        key: set.dataset.key,
        legend: set.querySelector('legend').textContent,
        choices: [...set.querySelectorAll('label')].map((l) => l.textContent),
        checked: [...set.querySelectorAll('input')].findIndex((i) => i.checked),
      })),
    );
    assert.deepEqual(
      shown,
      list.map((row) => ({
        key: row.key,
        legend: row.label,
        choices: row.choices.map((c) => c.label),
        checked: 0,
      })),
    );

    // Saved: the page keeps the desktop file's text for the choices, and the game has them.
    await chooseAndSave(page, last);
    await page.waitForFunction(() => !document.getElementById('settings').open);
    assert.equal(await page.locator('#menu-status').innerText(), '설정을 저장했습니다.');
    const expected = await gameText(page, 'game_settings_file_text', chosenLines(list, last));
    assert.notEqual(expected, defaults);
    assert.equal(await stored(page), expected);
    assert.equal(await gameText(page, 'game_settings_text'), expected);

    // The next start reads them before its first frame, and the dialog shows them.
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    assert.equal(await gameText(page, 'game_settings_text'), expected);
    await openSettings(page);
    const checked = await page.$$eval('#settings-rows fieldset', (sets) =>
      sets.map((set) => [...set.querySelectorAll('input')].findIndex((i) => i.checked)),
    );
    assert.deepEqual(checked, list.map(last));
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('reads a text with a line it does not understand, says so in the console and keeps the rest', async () => {
    const context = await browser.newContext();
    const {page} = await openGame(context, server.url);
    const list = await rows(page);
    const good = await gameText(page, 'game_settings_file_text', chosenLines(list, last));
    await page.evaluate(
      ([key, text]) => localStorage.setItem(key, text),
      [SETTINGS_KEY, `nonsense_key = 7\n${good}`],
    );
    const warnings = [];
    page.on('console', (message) => {
      if (message.type() === 'error') warnings.push(message.text());
    });
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    assert.equal(await gameText(page, 'game_settings_text'), good);
    assert.equal(warnings.length, 1, warnings.join('\n'));
    assert.match(warnings[0], /nonsense_key/);
    await context.close();
  });

  it('says in the dialog when the browser refuses to store them, and plays with them all the same', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    await openSettings(page);
    const list = await rows(page);
    await chooseAndSave(page, last);
    await page.waitForFunction(() => document.getElementById('settings-status').textContent !== '');
    assert.match(await page.locator('#settings-status').innerText(), /저장하지 못했습니다/);
    assert.ok(await page.evaluate(() => document.getElementById('settings').open));
    assert.equal(
      await gameText(page, 'game_settings_text'),
      await gameText(page, 'game_settings_file_text', chosenLines(list, last)),
    );
    assert.equal(await stored(page), null);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('lets the later of two tabs win, and the other tab takes it up at once', async () => {
    const context = await browser.newContext();
    const {page: first, errors: firstErrors} = await openGame(context, server.url);
    const {page: second, errors: secondErrors} = await openGame(context, server.url);
    const list = await rows(first);
    const textFor = (pick) => gameText(first, 'game_settings_file_text', chosenLines(list, pick));
    const firstChoice = (row) => Math.min(1, last(row));

    await openSettings(first);
    await chooseAndSave(first, firstChoice);
    const later = await textFor(last);
    await openSettings(second);
    await chooseAndSave(second, last);
    assert.equal(await stored(first), later);
    await first.waitForFunction(
      (text) => window.Module.ccall('game_settings_text', 'string', [], []) === text,
      later,
    );
    const {page: third, errors: thirdErrors} = await openGame(context, server.url);
    assert.equal(await gameText(third, 'game_settings_text'), later);
    await context.close();
    assert.deepEqual([...firstErrors, ...secondErrors, ...thirdErrors], []);
  });

  it('passes axe-core and fits at 100 % and 200 % with every setting on', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const cdp = await context.newCDPSession(page);
    // Every setting at its last choice, but the message's time at its second, so that the
    // game goes on by itself.
    const list = await rows(page);
    const on = (row) => (row.key === 'feedback' ? 1 : last(row));
    const text = await gameText(page, 'game_settings_file_text', chosenLines(list, on));
    await page.evaluate(([key, t]) => localStorage.setItem(key, t), [SETTINGS_KEY, text]);
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    assert.equal(await gameText(page, 'game_settings_text'), text);

    const check = async (screen) => {
      for (const zoom of [1, 2]) {
        await setZoom(cdp, 1440, 900, zoom);
        await page.waitForFunction(
          (w) => window.__breloCanvasMetrics.viewportWidth === w,
          1440 / zoom,
        );
        assert.deepEqual(await axeViolations(page), [], `${screen} at ${zoom * 100} %`);
        // Every control of the open dialog (or the page) can be reached: inside the window once
        // scrolled into view, its label whole.
        const controls = await page.evaluate(() => {
          const open = document.getElementById('settings');
          const scope = open.open ? open : document;
          return [...scope.querySelectorAll('button, input')]
            .filter((b) => b.offsetParent)
            .map((b) => {
              b.scrollIntoView({block: 'nearest'});
              const r = b.getBoundingClientRect();
              return {
                name: b.textContent || b.value,
                top: r.top,
                bottom: r.bottom,
                left: r.left,
                right: r.right,
                cut: b.scrollWidth > b.clientWidth + 1,
                hit:
                  document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b ||
                  b.contains(
                    document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2),
                  ) ||
                  b
                    .closest('label')
                    ?.contains(
                      document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2),
                    ),
              };
            });
        });
        const [vw, vh] = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
        for (const c of controls) {
          const where = `${screen} at ${zoom * 100} %: ${c.name}`;
          assert.ok(
            c.top >= -0.5 && c.bottom <= vh + 0.5 && c.left >= -0.5 && c.right <= vw + 0.5,
            `${where} is out of the window`,
          );
          assert.ok(!c.cut, `${where} is cut off`);
          assert.ok(c.hit, `${where} is covered`);
        }
      }
      await setZoom(cdp, 1440, 900, 1);
    };

    await check('menu');
    await page.click('#settings-button');
    await check('settings question');
    await page.click('#settings-open');
    await check('settings');
    await page.click('#settings-form .settings-close');
    await page.locator('#canvas').focus();
    await page.keyboard.press('i');
    await waitForState(page, (s) => s.modalKicker === 'GUIDE');
    await check('guide');
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible);
    await startGame(page);
    await check('question');
    for (let q = 0; q < 5; q += 1) await answerByKey(page);
    await waitForState(page, (s) => s.modalVisible);
    await check('level end');
    await context.close();
    assert.deepEqual(errors, []);
  });
});

// The page's names are its game's (game-config.js): a sibling game's page, the same scripts with
// a game-config.js of its own, keeps its settings and reads its players list under its own keys
// and offers its voice under its own name, and leaves this game's alone.
describe("a sibling game's names", () => {
  it('keeps the settings and the players list under its own keys, the voice under its own name', async () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'karubin-sibling-'));
    cpSync(webDir, dir, {recursive: true, filter: (from) => !path.basename(from).startsWith('.')});
    const config = path.join(dir, 'game-config.js');
    writeFileSync(
      config,
      readFileSync(config, 'utf8')
        .replace("'karubin.settings'", "'sibling.settings'")
        .replace("'karubin.players'", "'sibling.players'")
        .replace("'karubinSpeech'", "'siblingSpeech'"),
    );
    const sibling = await startServer(dir);
    const context = await browser.newContext();
    try {
      const {page, errors} = await openGame(context, sibling.url);
      const list = await rows(page);
      await openSettings(page);
      await chooseAndSave(page, last);
      await page.waitForFunction(() => !document.getElementById('settings').open);
      const expected = await gameText(page, 'game_settings_file_text', chosenLines(list, last));
      await page.evaluate(() => localStorage.setItem('sibling.players', 'a list'));
      const kept = await page.evaluate(() => ({
        settings: localStorage.getItem('sibling.settings'),
        karubinSettings: localStorage.getItem('karubin.settings'),
        players: window.__breloGameUi.playersText(),
        siblingVoice: typeof window.siblingSpeech?.available,
        karubinVoice: typeof window.karubinSpeech,
      }));
      assert.deepEqual(kept, {
        settings: expected,
        karubinSettings: null,
        players: 'a list',
        siblingVoice: 'function',
        karubinVoice: 'undefined',
      });
      // The game reads the settings back at the next start (the made-up list gone first: a list
      // the game cannot read would be kept aside, with a line on the console).
      await page.evaluate(() => localStorage.removeItem('sibling.players'));
      await page.reload();
      await page.locator('#menu').waitFor({state: 'visible'});
      assert.equal(await gameText(page, 'game_settings_text'), expected);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      sibling.stop();
      rmSync(dir, {recursive: true, force: true});
    }
  });
});
