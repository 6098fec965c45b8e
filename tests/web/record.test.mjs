// The session record in the page's storage, in Chromium: two pages of the game keep each
// other's rows, whatever the stored value holds is written back with the new row after it, and
// rows that storage refuses stay in the page, offered for download and in the report, with a
// warning in the menu.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before, describe, it} from 'node:test';

import {
  SESSION_HEADER as HEADER,
  answerByKey,
  axeViolations,
  launchBrowser,
  openGame,
  startGame,
  startServer,
  waitForState,
} from './harness.mjs';

const KEY = 'karubin.sessionLog';
const ROW = /^sorvel_58_proverb_meaning,stopped,\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d,[^\r\n]*\r\n/;
const ROW_ALONE = new RegExp(ROW.source + '$');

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

const stored = (page, key = KEY) => page.evaluate((k) => window.localStorage.getItem(k), key);

// The rows of this game in a log's text.
const rowsOf = (text) => (text || '').split(/(?<=\n)/).filter((line) => ROW.test(line));

// Starts a game and leaves it with Escape, which ends it as a stopped row. The page is brought
// to the front first: of two pages, the one behind may get no animation frames.
async function playAndLeave(page) {
  await page.bringToFront();
  await startGame(page);
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuVisible);
}

// Waits until the page reads `count` rows of this game from storage.
function waitForStoredRows(page, count) {
  return page.waitForFunction(
    ([k, n]) => {
      const text = window.localStorage.getItem(k) || '';
      return (
        text.split('\n').filter((l) => l.startsWith('sorvel_58_proverb_meaning,')).length === n
      );
    },
    [KEY, count],
    {timeout: 60000},
  );
}

describe('two pages of the game', () => {
  it('keep every row when played in turns', async () => {
    const context = await browser.newContext();
    const a = await openGame(context, server.url);
    const b = await openGame(context, server.url);
    await playAndLeave(a.page);
    await waitForStoredRows(b.page, 1);
    await playAndLeave(b.page);
    await playAndLeave(a.page);
    await waitForStoredRows(b.page, 3);
    const text = await stored(b.page);
    assert.ok(text.startsWith(HEADER), text);
    assert.equal(text, HEADER + rowsOf(text).join(''), 'one header, then three whole rows');
    await context.close();
    assert.deepEqual([...a.errors, ...b.errors], []);
  });

  it('keep every row when both save at once, even from a stale read', async () => {
    const context = await browser.newContext();
    const a = await openGame(context, server.url);
    const b = await openGame(context, server.url);
    // Rows that differ in their answers, so that each page's row can be told apart.
    await a.page.bringToFront();
    await startGame(a.page);
    await answerByKey(a.page);
    await b.page.bringToFront();
    await startGame(b.page);
    await Promise.all([a.page.keyboard.press('Escape'), b.page.keyboard.press('Escape')]);
    await waitForStoredRows(a.page, 2);
    await waitForStoredRows(b.page, 2);

    // The race as it happens between two browser processes: page b still reads the value as it
    // was before page a's next row, until it writes, and its write drops that row. Page a sees
    // the write and saves its row again.
    await b.page.evaluate((k) => {
      const before = window.localStorage.getItem(k);
      const {getItem, setItem} = Storage.prototype;
      let stale = true;
      Storage.prototype.getItem = function (name) {
        return name === k && stale ? before : getItem.call(this, name);
      };
      Storage.prototype.setItem = function (name, value) {
        if (name === k) stale = false;
        return setItem.call(this, name, value);
      };
    }, KEY);
    await a.page.bringToFront();
    await startGame(a.page);
    await answerByKey(a.page);
    await answerByKey(a.page);
    await a.page.keyboard.press('Escape');
    await waitForStoredRows(a.page, 3);
    await playAndLeave(b.page);
    await waitForStoredRows(a.page, 4);
    await waitForStoredRows(b.page, 4);
    const text = await stored(a.page);
    assert.equal(text, HEADER + rowsOf(text).join(''));
    assert.equal(new Set(rowsOf(text)).size, 4, 'four different rows');
    await context.close();
    assert.deepEqual([...a.errors, ...b.errors], []);
  });
});

describe('the stored text', () => {
  const row =
    'sorvel_58_proverb_meaning,completed,2026-01-02T10:00:00,2026-01-02T10:20:00,1200,ko,' +
    '20,90,10,0,0,900\r\n';
  // What the page finds in storage, and what must come before the new row when it is written.
  const cases = [
    ['a NUL inside the log', HEADER + row.replace('ko', 'k\u0000o') + row, (old) => old],
    [
      'a lone surrogate before a comma',
      HEADER + row.replace('ko,', 'ko\ud800,') + row,
      (old) => old,
    ],
    [
      'a last row cut short',
      HEADER + row + 'sorvel_58_proverb_meaning,compl',
      (old) => old + '\r\n',
    ],
    ['a header without its line break', HEADER.trimEnd(), (old) => old + '\r\n'],
    ['a log without a header', row, (old) => old],
    ['an empty value', '', () => HEADER],
  ];

  it('is written back whole, with the new row after a line break', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const wrong = [];
    for (const [name, old, before] of cases) {
      // Stored before the page opens, as a page left it.
      await page.evaluate(([k, v]) => window.localStorage.setItem(k, v), [KEY, old]);
      await page.reload();
      await waitForState(page, (s) => s.menuVisible);
      await playAndLeave(page);
      const text = await stored(page);
      const expected = before(old);
      if (!text.startsWith(expected) || !ROW_ALONE.test(text.slice(expected.length))) {
        wrong.push(`${name}: ${JSON.stringify(text)}`);
      }
    }
    assert.deepEqual(wrong, []);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('is kept aside under a key of its own when it is not a log', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const notALog = '{"notes": "무언가 다른 것"}';
    await page.evaluate(
      ([k, v]) => {
        window.localStorage.setItem(k, v);
        window.localStorage.setItem(k + '.kept-1', 'kept earlier');
      },
      [KEY, notALog],
    );
    await page.reload();
    await waitForState(page, (s) => s.menuVisible);
    await playAndLeave(page);
    assert.equal(await stored(page, KEY + '.kept-1'), 'kept earlier');
    assert.equal(await stored(page, KEY + '.kept-2'), notALog);
    const text = await stored(page);
    assert.ok(text.startsWith(HEADER), text);
    assert.equal(rowsOf(text).length, 1);
    await context.close();
    assert.deepEqual(errors, []);
  });
});

// Fills the page's storage until not one more character fits.
function fillStorage(page) {
  return page.evaluate(() => {
    let filler = '';
    for (let chunk = 1 << 20; chunk >= 1;) {
      try {
        window.localStorage.setItem('filler', filler + 'x'.repeat(chunk));
        filler += 'x'.repeat(chunk);
      } catch (e) {
        chunk >>= 1;
      }
    }
    return filler.length;
  });
}

async function downloadedRecord(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('[data-download="session-log"]'),
  ]);
  return readFileSync(await download.path(), 'utf8');
}

describe('storage full', () => {
  it('keeps the rows in the page, offers them and says so, and stores them once there is room', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const warning = page.locator('#menu-unsaved');
    await playAndLeave(page);
    await waitForStoredRows(page, 1);
    const before = await stored(page);
    assert.equal(await warning.isVisible(), false);

    assert.ok((await fillStorage(page)) > 1000);
    await playAndLeave(page);
    await warning.waitFor({state: 'visible'});
    assert.match(await warning.innerText(), /저장하지 못했습니다.*기록 내려받기/s);
    assert.equal(await stored(page), before, 'the stored log is left as it was');
    assert.deepEqual(await axeViolations(page), []);
    // Closing the page now would lose the row: the browser asks first (and stays here).
    const asked = page.waitForEvent('dialog').then(async (dialog) => {
      await dialog.dismiss();
      return dialog.type();
    });
    await page.close({runBeforeUnload: true});
    assert.equal(await asked, 'beforeunload');

    const downloaded = await downloadedRecord(page);
    assert.ok(downloaded.startsWith(before), downloaded);
    assert.equal(rowsOf(downloaded).length, 2);
    const [tab] = await Promise.all([context.waitForEvent('page'), page.click('#report-button')]);
    await tab.waitForLoadState();
    const report = await tab.locator('body').innerText();
    assert.match(report, /중간에 멈춤 2/, report);
    await tab.close();

    // A later save, with room again, stores the refused row with its own.
    await page.evaluate(() => window.localStorage.removeItem('filler'));
    await playAndLeave(page);
    await waitForStoredRows(page, 3);
    await warning.waitFor({state: 'hidden'});
    const text = await stored(page);
    assert.ok(text.startsWith(before));
    assert.equal(text, HEADER + rowsOf(text).join(''));
    await context.close();
    assert.deepEqual(errors, []);
  });
});
