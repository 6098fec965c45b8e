// The answer record in the page's IndexedDB, in Chromium: 500 games' answers stored and read back
// whole, across a reload and two pages, rows of a page closed before they were stored taken over
// by the next, rows that storage refuses kept in the page with a warning, a database that is
// not the record left alone, and "기록 내려받기" giving the answer file beside the session log.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before, describe, it} from 'node:test';

import {
  ANSWER_FILE as FILE,
  ANSWER_HEADER as HEADER,
  SESSION_FILE,
  launchBrowser,
  openGame,
  startGame,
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

const pad = (n) => String(n).padStart(2, '0');

// A game's 100 answer rows as the logger writes them; `tag` makes each game's rows its own.
function gameRows(tag) {
  const day = 1 + (tag % 28);
  const started = `2026-02-${pad(day)}T${pad(9 + (tag % 10))}:${pad(tag % 60)}:00`;
  let rows = '';
  for (let k = 0; k < 100; k += 1) {
    const answered = started.slice(0, 14) + `${pad(Math.floor(k / 2) % 60)}:${pad((k * 7) % 60)}`;
    const right = (k + tag) % 4 !== 0;
    rows +=
      `sorvel_58_proverb_meaning,,${started},${answered},${1 + Math.floor(k / 5)},${1 + (k % 5)},` +
      `${k % 3 ? 'meaning' : 'reverse'},가는 말이 고와야 오는 말이 곱다 ${tag}-${k},${1 + (k % 4)},` +
      `${right ? 'correct' : k % 2 ? 'literal' : 'other'},${right ? 1 : 0},${1000 + tag * 7 + k}\r\n`;
  }
  return rows;
}

// Hands rows to the page's record the way the game does, one game's worth at a time.
function addGames(page, first, count) {
  return page.evaluate(
    ([rows]) => {
      for (const text of rows) window.__breloAnswerLog.add(text);
    },
    [Array.from({length: count}, (_, k) => gameRows(first + k))],
  );
}

// Waits until every row handed to the page's record is stored.
function waitForStored(page, timeout = 60000) {
  return page.waitForFunction(
    () => {
      const record = window.__breloAnswerLog;
      return !!record && record.pending === 0;
    },
    null,
    {timeout},
  );
}

// Clicks "기록 내려받기" and returns the `count` files it gave, by name, once the menu says it is
// done.
async function download(page, count = 2) {
  const files = [];
  const saving = [];
  const onDownload = (d) =>
    saving.push(d.path().then((p) => files.push([d.suggestedFilename(), readFileSync(p, 'utf8')])));
  page.on('download', onDownload);
  await page.evaluate(() => {
    document.getElementById('menu-status').textContent = '';
  });
  await page.click('[data-download="session-log"]');
  await page.waitForFunction(() =>
    /내려받았습니다/.test(document.getElementById('menu-status').textContent),
  );
  while (saving.length < count) await page.waitForEvent('download');
  await Promise.all(saving);
  page.off('download', onDownload);
  return Object.fromEntries(files);
}

// A session row for the page's session record, so that a download has a log to give.
async function addSessionRow(page) {
  await page.evaluate(() =>
    window.__breloSessionLog.add(
      'sorvel_58_proverb_meaning,stopped,2026-02-01T10:00:00,2026-02-01T10:01:00,60,ko,0,1,0,0,0,1\r\n',
    ),
  );
}

const sorted = (text) => text.split(/(?<=\n)/).sort();

describe('500 games of answers', () => {
  it('are stored at the default quota and come back whole after a reload', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await addGames(page, 0, 500);
    await waitForStored(page);

    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    await addSessionRow(page);
    const files = await download(page);
    let expected = HEADER;
    for (let k = 0; k < 500; k += 1) expected += gameRows(k);
    assert.ok(files[FILE] === expected, 'the answer file is the header and every row, in order');
    assert.ok(files[SESSION_FILE].startsWith('game,status,'));
    await context.close();
    assert.deepEqual(errors, []);
  });
});

describe('two pages of the game', () => {
  it('keep every row when both store at once', async () => {
    const context = await browser.newContext();
    const a = await openGame(context, server.url);
    const b = await openGame(context, server.url);
    await Promise.all([
      addGames(a.page, 0, 20),
      addGames(b.page, 20, 20),
      addGames(a.page, 40, 1),
      addGames(b.page, 41, 1),
    ]);
    await Promise.all([waitForStored(a.page), waitForStored(b.page)]);
    await addSessionRow(a.page);
    const text = (await download(a.page))[FILE];
    let expected = HEADER;
    for (let k = 0; k < 42; k += 1) expected += gameRows(k);
    assert.ok(text.startsWith(HEADER));
    assert.deepEqual(sorted(text), sorted(expected));
    await context.close();
    assert.deepEqual([...a.errors, ...b.errors], []);
  });

  it('store the rows of a page closed before it could store them', async () => {
    const context = await browser.newContext();
    const a = await openGame(context, server.url);
    await waitForStored(a.page);
    await addGames(a.page, 0, 1);
    await waitForStored(a.page);
    // Page a's next save never reaches the database, as when the page is closed at once.
    await a.page.evaluate(() => {
      IDBObjectStore.prototype.add = function () {
        throw new DOMException('closing', 'AbortError');
      };
    });
    await addGames(a.page, 1, 1);
    await a.page.waitForFunction(() => window.__breloAnswerLog.unsaved === 100);
    await a.page.close();

    const b = await openGame(context, server.url);
    await waitForStored(b.page);
    await addSessionRow(b.page);
    const text = (await download(b.page))[FILE];
    assert.equal(text, HEADER + gameRows(0) + gameRows(1));
    const left = await b.page.evaluate(() =>
      Object.keys(window.localStorage).filter(
        (key) => key.includes('.pending.') && window.localStorage.getItem(key) !== '[]',
      ),
    );
    assert.deepEqual(left, [], 'no batch is left waiting once it is stored');
    await context.close();
    assert.deepEqual([...a.errors, ...b.errors], []);
  });
});

describe('storage refused', () => {
  it('keeps the rows in the page, offers them and says so, and stores them once there is room', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const warning = page.locator('#menu-unsaved');
    await addSessionRow(page);
    await waitForStored(page);
    const cdp = await context.newCDPSession(page);
    const origin = new URL(server.url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
    await addGames(page, 0, 1);
    await addGames(page, 1, 1);
    await warning.waitFor({state: 'visible'});
    assert.equal(await page.evaluate(() => window.__breloAnswerLog.unsaved), 200);
    assert.equal((await download(page))[FILE], HEADER + gameRows(0) + gameRows(1));
    // Closing the page now would lose the rows: the browser asks first (and stays here).
    const asked = page.waitForEvent('dialog').then(async (dialog) => {
      await dialog.dismiss();
      return dialog.type();
    });
    await page.close({runBeforeUnload: true});
    assert.equal(await asked, 'beforeunload');

    await cdp.send('Storage.overrideQuotaForOrigin', {origin});
    await addGames(page, 2, 1);
    await waitForStored(page);
    await warning.waitFor({state: 'hidden'});
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    assert.equal((await download(page))[FILE], HEADER + gameRows(0) + gameRows(1) + gameRows(2));
    await context.close();
    assert.deepEqual(errors, []);
  });
});

describe('a database of the same name that is not the record', () => {
  it('is left as it was, and the record is kept beside it', async () => {
    const context = await browser.newContext();
    // Made by another page of the site before the game opens its record.
    const other = await context.newPage();
    await other.goto(server.url + 'manifest.webmanifest');
    await other.evaluate(
      (name) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open(name, 3);
          open.onupgradeneeded = () =>
            open.result.createObjectStore('notes').put('무언가 다른 것', 'a');
          open.onsuccess = () => {
            open.result.close();
            resolve();
          };
          open.onerror = () => reject(open.error);
        }),
      FILE,
    );
    await other.close();
    const {page, errors} = await openGame(context, server.url);
    await addGames(page, 0, 1);
    await waitForStored(page);
    const foreign = await page.evaluate(
      (name) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open(name);
          open.onsuccess = () => {
            const db = open.result;
            const get = db.transaction('notes').objectStore('notes').get('a');
            get.onsuccess = () => resolve([db.version, [...db.objectStoreNames], get.result]);
          };
          open.onerror = () => reject(open.error);
        }),
      FILE,
    );
    assert.deepEqual(foreign, [3, ['notes'], '무언가 다른 것']);
    await addSessionRow(page);
    assert.equal((await download(page))[FILE], HEADER + gameRows(0));
    await context.close();
    assert.deepEqual(errors, []);
  });
});

describe('기록 내려받기', () => {
  it('gives the session log alone while there is no answer', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await startGame(page);
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible);
    const files = await download(page, 1);
    assert.deepEqual(Object.keys(files), [SESSION_FILE]);
    assert.match(await page.locator('#menu-status').innerText(), /^기록 파일을 내려받았습니다\.$/);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('gives what the page holds when the database does not answer, and says so', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await addSessionRow(page);
    await addGames(page, 0, 1);
    await waitForStored(page);
    await page.evaluate(() => {
      window.__breloAnswerLog.load = () => new Promise(() => {});
    });
    const files = await download(page);
    assert.deepEqual(Object.keys(files).sort(), [FILE, SESSION_FILE]);
    assert.equal(files[FILE], HEADER + gameRows(0));
    assert.match(await page.locator('#menu-status').innerText(), /모두 읽어 오지 못해/);
    await context.close();
    assert.deepEqual(errors, []);
  });
});

describe('a played game', () => {
  it('leaves 100 answer rows that agree with its session row', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await startGame(page);
    for (let q = 0; q < 100; q += 1) {
      if (q > 0 && q % 5 === 0) {
        await page.click('#modal-primary');
        await waitForState(page, (s) => s.hudVisible && !s.modalVisible);
      }
      // Different buttons, so that some answers are wrong.
      for (let k = 0; k < q % 4; k += 1) await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Space');
      await waitForState(page, (s) => s.toastText !== '');
      await waitForState(page, (s) => s.toastText === '');
    }
    await waitForState(page, (s) => s.modalKicker === 'COMPLETE');
    await page.click('#modal-primary');
    await waitForState(page, (s) => s.menuVisible);
    await waitForStored(page);
    const files = await download(page);

    const session = files[SESSION_FILE].trimEnd().split('\r\n').pop().split(',');
    const [, status, startedAt] = session;
    const [right, wrong] = [Number(session[7]), Number(session[8])];
    assert.equal(status, 'completed');
    assert.ok(files[FILE].startsWith(HEADER));
    const rows = files[FILE].slice(HEADER.length)
      .split('\r\n')
      .slice(0, -1)
      .map((r) => r.split(','));
    assert.equal(rows.length, 100);
    assert.equal(right + wrong, 100);
    assert.equal(rows.filter((r) => r[10] === '1').length, right);
    const wrongRows = [];
    for (const [k, r] of rows.entries()) {
      const expected = [`${1 + Math.floor(k / 5)}`, `${1 + (k % 5)}`];
      if (
        r[0] !== 'sorvel_58_proverb_meaning' ||
        r[2] !== startedAt ||
        r.slice(4, 6).join() !== expected.join() ||
        (r[9] === 'correct') !== (r[10] === '1') ||
        !['1', '2', '3', '4'].includes(r[8]) ||
        !(Number(r[11]) >= 0)
      ) {
        wrongRows.push(r.join());
      }
    }
    assert.deepEqual(wrongRows, []);
    await context.close();
    assert.deepEqual(errors, []);
  });
});
