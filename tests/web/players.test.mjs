// The players in the page, in Chromium: the carer's players list in the settings dialog (kept as
// the players file's text, one change at a time, taken up by another tab, at most 50, a damaged
// list kept aside), each player's records apart under keys of their own, "기록 내려받기" giving
// one player's files or all of them in one zip, and with no players the storage as it always was.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {after, before, describe, it} from 'node:test';

import {
  ANSWER_FILE,
  ANSWER_HEADER,
  SESSION_FILE,
  SESSION_HEADER,
  answerByKey,
  axeViolations,
  lastState,
  launchBrowser,
  openGame,
  sentStates,
  startGame,
  startServer,
  waitForGameFrames,
  waitForState,
} from './harness.mjs';

const statesSent = async (page) => (await sentStates(page)).map((entry) => entry.state);

const PLAYERS_KEY = 'karubin.players';
const SESSION_KEY = 'karubin.sessionLog';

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

const playersFile = (rows) => 'id,name,status\r\n' + rows.map((r) => r + '\r\n').join('');
const storedPlayers = (page) => page.evaluate((key) => localStorage.getItem(key), PLAYERS_KEY);
const setStored = (page, key, text) =>
  page.evaluate(([k, t]) => localStorage.setItem(k, t), [key, text]);
const status = (page) => page.locator('#players-status').innerText();
// The names the list shows, in order.
const listed = (page) =>
  page.$$eval('#players-list li input', (inputs) => inputs.map((i) => i.value));

async function openPlayers(page) {
  await page.click('#settings-button');
  await page.click('#settings-open');
  await page.locator('#players').waitFor({state: 'visible'});
}

const item = (page, index) => page.locator('#players-list li').nth(index);

describe('the players list in the settings dialog', () => {
  it('adds, renames, moves and removes players one change at a time, stored as the players file', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await openPlayers(page);
    assert.deepEqual(await listed(page), []);
    // The first control is the add button, not a field (a tablet's keyboard stays down).
    assert.equal(await page.evaluate(() => document.activeElement.id), 'player-add');

    // Return in the field adds; typed spaces are tidied; a name with CSV's own characters.
    await page.fill('#player-name', '  김영희  ');
    await page.press('#player-name', 'Enter');
    await page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 1);
    assert.equal(await page.inputValue('#player-name'), '');
    assert.ok(
      await page.locator('#settings').evaluate((d) => d.open),
      'Return did not save the form',
    );
    await page.fill('#player-name', '박 "철수", 할아버지');
    await page.click('#player-add');
    await page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 2);
    assert.match(await status(page), /박 "철수", 할아버지/);
    assert.equal(
      await storedPlayers(page),
      playersFile(['p0001,김영희,active', 'p0002,"박 ""철수"", 할아버지",active']),
    );

    // Refused with a word: an empty name, a name already on the list.
    for (const [typed, said] of [
      ['   ', /이름을 적어/],
      ['김영희', /이미 목록에/],
    ]) {
      await page.fill('#player-name', typed);
      await page.click('#player-add');
      await page.waitForFunction(
        (re) => new RegExp(re).test(document.getElementById('players-status').textContent),
        said.source,
      );
      assert.equal((await listed(page)).length, 2);
    }

    // Renamed in place (Return in the name's field), moved up.
    await item(page, 0).locator('input').fill('김영희 어르신');
    await item(page, 0).locator('input').press('Enter');
    await page.waitForFunction(() =>
      /바꿨습니다/.test(document.getElementById('players-status').textContent),
    );
    await item(page, 1).locator('[data-op="up"]').click();
    await page.waitForFunction(() =>
      /옮겼습니다/.test(document.getElementById('players-status').textContent),
    );
    assert.deepEqual(await listed(page), ['박 "철수", 할아버지', '김영희 어르신']);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.op), 'down');

    // Removing asks first; "그만두기" keeps the player; "빼기" marks them removed, in place,
    // and says the records stay.
    await item(page, 1).locator('[data-op="remove"]').click();
    await item(page, 1).locator('[data-op="remove-no"]').click();
    assert.deepEqual(await listed(page), ['박 "철수", 할아버지', '김영희 어르신']);
    await item(page, 1).locator('[data-op="remove"]').click();
    await item(page, 1).locator('[data-op="remove-yes"]').click();
    await page.waitForFunction(() =>
      /기록/.test(document.getElementById('players-status').textContent),
    );
    assert.deepEqual(await listed(page), ['박 "철수", 할아버지']);
    assert.equal(
      await storedPlayers(page),
      playersFile(['p0002,"박 ""철수"", 할아버지",active', 'p0001,김영희 어르신,removed']),
    );

    // A new player never gets a removed one's id, nor one the storage holds records under.
    await setStored(page, SESSION_KEY + '.p0007', SESSION_HEADER);
    await page.fill('#player-name', '김영희');
    await page.click('#player-add');
    await page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 2);
    assert.match(await storedPlayers(page), /\r\np0008,김영희,active\r\n$/);

    // The settings are saved apart and leave the list as it is.
    const list = await storedPlayers(page);
    await page.click('#settings-save');
    await page.waitForFunction(() => !document.getElementById('settings').open);
    assert.equal(await storedPlayers(page), list);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it("keeps a player's own settings apart from the device's, and gives them up again", async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await openPlayers(page);
    // No players: no choice of whose settings.
    assert.ok(await page.locator('#settings-whose').isHidden());
    for (const name of ['김영희', '이순자']) {
      await page.fill('#player-name', name);
      await page.click('#player-add');
    }
    await page.waitForFunction(
      () => document.querySelectorAll('#settings-whose-choices input').length === 3,
    );
    assert.deepEqual(
      await page.$$eval('#settings-whose-choices label', (ls) => ls.map((l) => l.textContent)),
      ['이 기기 (모든 분)', '김영희', '이순자'],
    );

    // 이순자's own: every setting at its last choice; the device keeps its defaults.
    await page.click('#settings-whose-choices label >> nth=2');
    const checked = () =>
      page.$$eval('#settings-rows fieldset', (sets) =>
        sets.map((set) => [...set.querySelectorAll('input')].findIndex((i) => i.checked)),
      );
    assert.ok((await checked()).every((k) => k === 0));
    const sets = await page.$$('#settings-rows fieldset');
    for (const set of sets) await (await set.$$('label')).at(-1).click();
    await page.click('#settings-save');
    await page.waitForFunction(() => !document.getElementById('settings').open);
    assert.match(await page.locator('#menu-status').innerText(), /이순자/);
    const own = await page.evaluate(() => localStorage.getItem('karubin.settings.p0002'));
    assert.match(own, /show_answer = on/);
    assert.equal(await page.evaluate(() => localStorage.getItem('karubin.settings')), null);

    // Shown again for her and not for the device; then given up.
    await openPlayers(page);
    assert.ok((await checked()).every((k) => k === 0));
    await page.click('#settings-whose-choices label >> nth=2');
    assert.ok(
      (await checked()).every((k) => k > 0),
      String(await checked()),
    );
    await page.click('#settings-whose-reset');
    await page.waitForFunction(() =>
      /이 기기의 설정으로 합니다/.test(document.getElementById('settings-status').textContent),
    );
    assert.equal(await page.evaluate(() => localStorage.getItem('karubin.settings.p0002')), null);
    assert.ok((await checked()).every((k) => k === 0));
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('is taken up by another tab, whose changes start from the latest list', async () => {
    const context = await browser.newContext();
    const a = await openGame(context, server.url);
    const b = await openGame(context, server.url);
    await openPlayers(a.page);
    await openPlayers(b.page);
    await a.page.fill('#player-name', '김영희');
    await a.page.click('#player-add');
    await b.page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 1);
    // B adds after A without reopening: A's player stays and the ids do not clash.
    await b.page.fill('#player-name', '이순자');
    await b.page.click('#player-add');
    await a.page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 2);
    assert.equal(
      await storedPlayers(a.page),
      playersFile(['p0001,김영희,active', 'p0002,이순자,active']),
    );
    await context.close();
    assert.deepEqual([...a.errors, ...b.errors], []);
  });

  it('holds at most 50 players on the list; removed ones do not count', async () => {
    const context = await browser.newContext();
    const {page} = await openGame(context, server.url);
    const rows = Array.from(
      {length: 50},
      (_, k) => `p${String(k + 1).padStart(4, '0')},이름 ${k + 1},active`,
    );
    await setStored(page, PLAYERS_KEY, playersFile(rows));
    await openPlayers(page);
    assert.equal((await listed(page)).length, 50);
    assert.ok(await page.locator('#player-add').isDisabled());
    assert.match(await status(page), /50분까지/);
    await item(page, 49).locator('[data-op="remove"]').click();
    await item(page, 49).locator('[data-op="remove-yes"]').click();
    await page.waitForFunction(() => !document.getElementById('player-add').disabled);
    await page.fill('#player-name', '새 이름');
    await page.click('#player-add');
    await page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 50);
    assert.match(await storedPlayers(page), /p0050,이름 50,removed\r\np0051,새 이름,active\r\n$/);
    await context.close();
  });

  it('keeps a damaged list aside before anything is written, and the game still starts', async () => {
    const context = await browser.newContext();
    const {page} = await openGame(context, server.url);
    const damaged =
      'id,name,status\r\np0001,김영희,active\r\n이 줄은 목록이 아닙니다\r\np0003,"이순자",active\r\n';
    await setStored(page, PLAYERS_KEY, damaged);
    const warnings = [];
    page.on('console', (m) => {
      if (m.type() === 'error') warnings.push(m.text());
    });
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    const kept = await page.evaluate(() =>
      Object.keys(localStorage).filter((k) => k.startsWith('karubin.players.damaged-')),
    );
    assert.equal(kept.length, 1);
    assert.match(kept[0], /^karubin\.players\.damaged-\d{8}-\d{6}$/);
    assert.equal(await page.evaluate((k) => localStorage.getItem(k), kept[0]), damaged);
    assert.equal(
      await storedPlayers(page),
      playersFile(['p0001,김영희,active', 'p0003,이순자,active']),
    );
    assert.ok(
      warnings.some((w) => /line 3/.test(w)),
      warnings.join('\n'),
    );
    await openPlayers(page);
    assert.match(await status(page), /따로 보관/);
    await context.close();
  });

  it('tells names apart as they look, and gives no id a row not understood or a kept list holds', async () => {
    const context = await browser.newContext();
    const {page} = await openGame(context, server.url);
    // A row the reader does not understand (a capital in its status) and a list kept aside
    // earlier each hold an id.
    await setStored(
      page,
      PLAYERS_KEY,
      'id,name,status\r\np0001,김영희,active\r\np0007,박철수,Active\r\n',
    );
    await setStored(page, PLAYERS_KEY + '.damaged-20260101-101010', 'id;name\r\np0009;옛 분\r\n');
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    await openPlayers(page);
    // 김영희 typed as its letters, and with a zero-width space: the name already on the list.
    for (const typed of ['\u1100\u1175\u11B7\u110B\u1167\u11BC\u1112\u1174', '김영\u200B희']) {
      await page.fill('#player-name', typed);
      await page.click('#player-add');
      await page.waitForFunction(() =>
        /이미 목록에/.test(document.getElementById('players-status').textContent),
      );
      assert.deepEqual(await listed(page), ['김영희']);
      await page.evaluate(() => {
        document.getElementById('players-status').textContent = '';
      });
    }
    // Twenty syllables typed as letters fit whole, with no word about a cut.
    const twenty = '\u1109\u116E\u11AB'.repeat(20);
    await page.fill('#player-name', twenty);
    await page.click('#player-add');
    await page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 2);
    assert.doesNotMatch(await status(page), /앞의/);
    assert.equal((await listed(page))[1], '순'.repeat(20));
    assert.match(
      await storedPlayers(page),
      new RegExp('\r\np0010,' + '순'.repeat(20) + ',active\r\n$'),
    );
    await context.close();
  });
});

// ---- Records and downloads -------------------------------------------------------------------

const sessionRow = (minute, outcome = 'stopped') =>
  `sorvel_58_proverb_meaning,${outcome},2026-02-01T10:${minute}:00,2026-02-01T10:${minute}:30,30,ko,0,1,0,1,0,1\r\n`;
const answerRow = (player, minute) =>
  `sorvel_58_proverb_meaning,${player},2026-02-01T10:${minute}:00,2026-02-01T10:${minute}:10,1,1,` +
  `meaning,가는 말이 고와야 오는 말이 곱다,1,correct,1,1500\r\n`;

// Hands rows to a player's records ('' the records made before players) as the game does.
function addRecords(page, id, sessions, answers) {
  return page.evaluate(
    async ([player, s, a]) => {
      if (s) window.__breloSessionLogs.forPlayer(player).add(s);
      if (a) {
        const record = window.__breloAnswerLogs.forPlayer(player);
        record.add(a);
        await new Promise((resolve) => {
          const wait = () => (record.pending === 0 ? resolve() : setTimeout(wait, 20));
          wait();
        });
      }
    },
    [id, sessions, answers],
  );
}

// The files of the next `count` downloads, by name, once the menu says it is done.
async function downloads(page, click, count) {
  const saving = [];
  const onDownload = (d) => saving.push(d.path().then((p) => [d.suggestedFilename(), p]));
  page.on('download', onDownload);
  await page.evaluate(() => {
    document.getElementById('menu-status').textContent = '';
  });
  await click();
  await page.waitForFunction(() =>
    /내려받았습니다/.test(document.getElementById('menu-status').textContent),
  );
  while (saving.length < count) await page.waitForEvent('download');
  page.off('download', onDownload);
  return Object.fromEntries(await Promise.all(saving));
}

// A zip file's entries by name, read (and their checksums checked) by Python's zipfile.
function unzip(file) {
  const script =
    'import json, sys, zipfile\n' +
    'z = zipfile.ZipFile(sys.argv[1])\n' +
    'assert z.testzip() is None\n' +
    'print(json.dumps({n: z.read(n).decode("utf-8") for n in z.namelist()}))';
  return JSON.parse(execFileSync('python3', ['-c', script, file], {encoding: 'utf8'}));
}

describe('the records of players', () => {
  it("are downloaded for one player or, all of them, as one zip laid out as the desktop's log folder", async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const list = playersFile([
      'p0001,김영희,active',
      'p0002,이순자,removed',
      'p0003,박철수,active',
    ]);
    await setStored(page, PLAYERS_KEY, list);
    await setStored(page, 'karubin.settings.p0001', 'show_answer = on\n');
    await addRecords(page, '', sessionRow('00'), answerRow('', '00'));
    await addRecords(
      page,
      'p0001',
      sessionRow('01') + sessionRow('02', 'completed'),
      answerRow('p0001', '01'),
    );
    await addRecords(page, 'p0002', sessionRow('03'), answerRow('p0002', '03'));

    // Each player's records under keys of their own; the old ones where they always were.
    const keys = await page.evaluate(() =>
      Object.keys(localStorage)
        .filter((k) => k.startsWith('karubin.sessionLog'))
        .sort(),
    );
    assert.deepEqual(keys, [SESSION_KEY, SESSION_KEY + '.p0001', SESSION_KEY + '.p0002']);
    const databases = await page.evaluate(async () =>
      (await indexedDB.databases()).map((d) => d.name).sort(),
    );
    assert.deepEqual(databases, [ANSWER_FILE, ANSWER_FILE + '.p0001', ANSWER_FILE + '.p0002']);

    // The choice: players on the list in order, then the removed one, said as such.
    await page.click('[data-download="session-log"]');
    await page.locator('#records-choice').waitFor({state: 'visible'});
    assert.deepEqual(
      await page.$$eval('#records-players button', (bs) => bs.map((b) => b.textContent)),
      ['김영희', '박철수', '이순자 (목록에서 뺀 분)'],
    );
    const one = await downloads(page, () => page.click('#records-players button >> nth=0'), 2);
    assert.deepEqual(Object.keys(one).sort(), [ANSWER_FILE, SESSION_FILE]);
    assert.equal(
      readFileSync(one[SESSION_FILE], 'utf8'),
      SESSION_HEADER + sessionRow('01') + sessionRow('02', 'completed'),
    );
    assert.equal(readFileSync(one[ANSWER_FILE], 'utf8'), ANSWER_HEADER + answerRow('p0001', '01'));
    assert.match(await page.locator('#menu-status').innerText(), /김영희/);

    // A player without records is said, nothing downloaded.
    await page.click('[data-download="session-log"]');
    await page.click('#records-players button >> nth=1');
    await page.waitForFunction(() =>
      /아직 없습니다/.test(document.getElementById('menu-status').textContent),
    );

    await page.click('[data-download="session-log"]');
    const all = await downloads(page, () => page.click('#records-all'), 1);
    assert.deepEqual(Object.keys(all), ['sorvel_58_proverb_meaning_records.zip']);
    assert.deepEqual(unzip(all['sorvel_58_proverb_meaning_records.zip']), {
      'players.csv': list,
      [SESSION_FILE]: SESSION_HEADER + sessionRow('00'),
      [ANSWER_FILE]: ANSWER_HEADER + answerRow('', '00'),
      [`p0001/${SESSION_FILE}`]: SESSION_HEADER + sessionRow('01') + sessionRow('02', 'completed'),
      [`p0001/${ANSWER_FILE}`]: ANSWER_HEADER + answerRow('p0001', '01'),
      'p0001/settings.ini': 'show_answer = on\n',
      [`p0002/${SESSION_FILE}`]: SESSION_HEADER + sessionRow('03'),
      [`p0002/${ANSWER_FILE}`]: ANSWER_HEADER + answerRow('p0002', '03'),
    });
    await context.close();
    assert.deepEqual(errors, []);
  });

  it("with no players, a game leaves the storage as it always did and the download is today's", async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await startGame(page);
    await answerByKey(page);
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible);
    await page.waitForFunction(
      () =>
        window.__breloAnswerLog.pending === 0 &&
        localStorage.getItem('karubin.sessionLog') !== null,
    );
    assert.deepEqual(await page.evaluate(() => Object.keys(localStorage)), [SESSION_KEY]);
    assert.deepEqual(
      await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name)),
      [ANSWER_FILE],
    );
    const files = await downloads(page, () => page.click('[data-download="session-log"]'), 2);
    assert.deepEqual(Object.keys(files).sort(), [ANSWER_FILE, SESSION_FILE]);
    assert.ok(await page.locator('#records-choice').isHidden());
    await context.close();
    assert.deepEqual(errors, []);
  });
});

// ---- Two players, each playing ---------------------------------------------------------------

// The rows of a stored log text, without its header.
const rowsOf = (text) =>
  (text || '')
    .split('\r\n')
    .slice(1)
    .filter((row) => row);

// The answer rows a player's record holds, read from its database.
function storedAnswers(page, id) {
  return page.evaluate(async (player) => {
    const record = window.__breloAnswerLogs.forPlayer(player);
    await record.load();
    return record.text();
  }, id);
}

// Leaves a game for the menu once its `answers` questions are answered.
async function play(page, answers) {
  await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
  for (let k = 0; k < answers; k += 1) await answerByKey(page);
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuVisible && !s.chooser);
}

describe('two players', () => {
  it('are asked who is playing; each plays with their own settings and keeps their own record', async () => {
    const context = await browser.newContext({hasTouch: true});
    const {page, errors} = await openGame(context, server.url);
    await openPlayers(page);
    // Typed one after the other without waiting: each name is added as it was typed.
    for (const name of ['김영희', '이순자']) {
      await page.fill('#player-name', name);
      await page.click('#player-add');
    }
    await page.waitForFunction(() => document.querySelectorAll('#players-list li').length === 2);
    assert.deepEqual(await listed(page), ['김영희', '이순자']);
    assert.deepEqual(await axeViolations(page), []);
    // 이순자 plays with the stop button, which the device does not show (her settings saved in
    // another tab reach the game through the storage event).
    const other = await context.newPage();
    await other.goto(server.url + 'index.html');
    await setStored(other, 'karubin.settings.p0002', 'stop_button = on\n');
    await other.close();
    await page.click('#settings-form .settings-close');

    // The start asks first: large buttons in the carer's order, the first focused; Escape goes
    // back to the menu.
    await page.click('[data-action="start"]');
    await waitForState(page, (s) => Boolean(s.chooser));
    const {chooser} = await lastState(page);
    assert.equal(chooser.heading, '누가 하시나요?');
    assert.deepEqual(
      chooser.names.map((n) => n.label),
      ['김영희', '이순자'],
    );
    assert.ok(chooser.buttons.some((b) => b.action === 'chooser-back'));
    await page.locator('#chooser').waitFor({state: 'visible'});
    await page.waitForFunction(() => document.activeElement.textContent === '김영희');
    assert.deepEqual(await axeViolations(page), []);
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible && !s.chooser);
    assert.ok(await page.locator('#chooser').isHidden());

    // By keyboard: the arrow moves to the second name, Return chooses her.
    await page.click('[data-action="start"]');
    await waitForState(page, (s) => Boolean(s.chooser));
    await page.waitForFunction(() => document.activeElement.textContent === '김영희');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), '이순자');
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
    assert.ok((await lastState(page)).stopLabel, 'her own settings show the stop button');
    await page.focus('#canvas');
    await play(page, 1);

    // By touch: a tap on the first name; she plays with the device's settings.
    await page.click('[data-action="start"]');
    await waitForState(page, (s) => Boolean(s.chooser));
    await page.tap('#chooser-names button >> nth=0');
    await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
    assert.equal((await lastState(page)).stopLabel, undefined);
    await page.focus('#canvas');
    await play(page, 2);

    // Each record apart, the answers naming the player by id; nothing in the records of before.
    await page.waitForFunction(
      () =>
        localStorage.getItem('karubin.sessionLog.p0001') !== null &&
        localStorage.getItem('karubin.sessionLog.p0002') !== null,
    );
    assert.equal(await page.evaluate(() => localStorage.getItem('karubin.sessionLog')), null);
    const sessions = await page.evaluate(() =>
      [1, 2].map((n) => localStorage.getItem('karubin.sessionLog.p000' + n)),
    );
    assert.deepEqual(
      sessions.map((text) => rowsOf(text).length),
      [1, 1],
    );
    for (const [id, count] of [
      ['p0001', 2],
      ['p0002', 1],
    ]) {
      const rows = rowsOf(await storedAnswers(page, id));
      assert.equal(rows.length, count, id);
      assert.ok(
        rows.every((row) => row.split(',')[1] === id),
        rows.join('\n'),
      );
    }
    assert.equal(await storedAnswers(page, ''), null);

    // The download gives each player's files, and everybody's in one zip.
    await page.click('[data-download="session-log"]');
    const hers = await downloads(page, () => page.click('#records-players button >> nth=1'), 2);
    assert.equal(readFileSync(hers[SESSION_FILE], 'utf8'), sessions[1]);
    assert.deepEqual(
      rowsOf(readFileSync(hers[ANSWER_FILE], 'utf8')),
      rowsOf(await storedAnswers(page, 'p0002')),
    );
    await page.click('[data-download="session-log"]');
    const all = await downloads(page, () => page.click('#records-all'), 1);
    const zipped = unzip(all['sorvel_58_proverb_meaning_records.zip']);
    assert.deepEqual(Object.keys(zipped).sort(), [
      'p0001/' + ANSWER_FILE,
      'p0001/' + SESSION_FILE,
      'p0002/settings.ini',
      'p0002/' + ANSWER_FILE,
      'p0002/' + SESSION_FILE,
      'players.csv',
    ]);
    assert.equal(zipped['p0001/' + SESSION_FILE], sessions[0]);

    // "기록 보기": the centre overview names both; one player's report names her.
    await page.click('#report-button');
    await page.locator('#records-choice').waitFor({state: 'visible'});
    const [overview] = await Promise.all([
      context.waitForEvent('page'),
      page.click('#records-all'),
    ]);
    await overview.waitForLoadState();
    const overviewText = await overview.locator('body').innerText();
    assert.match(overviewText, /김영희/);
    assert.match(overviewText, /이순자/);
    await page.click('#report-button');
    const [report] = await Promise.all([
      context.waitForEvent('page'),
      page.click('#records-players button >> nth=0'),
    ]);
    await report.waitForLoadState();
    assert.match(await report.locator('body').innerText(), /김영희/);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('turn the pages of names when more are on the list than fit, the focus staying on "다음"', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const names = Array.from({length: 40}, (_, k) => `이름 ${k + 1}`);
    await setStored(
      page,
      PLAYERS_KEY,
      playersFile(names.map((name, k) => `p${String(k + 1).padStart(4, '0')},${name},active`)),
    );
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    await page.click('[data-action="start"]');
    await waitForState(page, (s) => Boolean(s.chooser));
    const first = (await lastState(page)).chooser;
    assert.ok(first.pageLine);
    const perPage = first.names.length;
    assert.ok(perPage < 20, String(perPage));
    await page.focus('[data-action="chooser-next"]');
    await page.keyboard.press('Enter');
    await page.waitForFunction(
      (label) => document.querySelector('#chooser-names button')?.textContent === label,
      names[perPage],
    );
    assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'chooser-next');
    // Pressed on the second page's name: that player plays.
    await page.click('#chooser-names button >> nth=0');
    await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it("go on at the level each reached when the carer's settings offer it", async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await setStored(page, 'karubin.settings', 'resume = on\n');
    await setStored(page, PLAYERS_KEY, playersFile(['p0001,김영희,active', 'p0002,이순자,active']));
    // 이순자 last answered the second question of level 3.
    await addRecords(
      page,
      'p0002',
      '',
      answerRow('p0002', '05').replace(',1,1,meaning,', ',3,2,meaning,'),
    );
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    await waitForState(page, (s) => s.menuVisible && Boolean(s.resumeLabel));
    await page.click('#resume-button');
    await waitForState(page, (s) => Boolean(s.chooser));
    // The level each reached is known once the page has read both records, and the game has
    // taken it in the frame after (a choice made sooner starts at level 1, a limit of the page).
    await page.waitForFunction(() =>
      ['p0001', 'p0002'].every((id) => window.__breloAnswerLogs.forPlayer(id).lastRows() !== null),
    );
    await waitForGameFrames(page, 2);
    await page.click('#chooser-names button >> nth=1');
    await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
    assert.ok(
      (await lastState(page)).leftLines.includes('단계 3'),
      (await lastState(page)).leftLines.join(),
    );
    // Her record holds her answer once: the row the level was read from is not stored again.
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible);
    assert.equal(rowsOf(await storedAnswers(page, 'p0002')).length, 1);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it("with one player on the list, the menu starts at once and the records are that player's", async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await setStored(
      page,
      PLAYERS_KEY,
      playersFile(['p0001,김영희,active', 'p0002,이순자,removed']),
    );
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    await startGame(page);
    await play(page, 1);
    await page.waitForFunction(() => localStorage.getItem('karubin.sessionLog.p0001') !== null);
    assert.equal(await page.evaluate(() => localStorage.getItem('karubin.sessionLog')), null);
    assert.equal(rowsOf(await storedAnswers(page, 'p0001')).length, 1);
    assert.ok((await statesSent(page)).every((s) => !s.chooser));
    await context.close();
    assert.deepEqual(errors, []);
  });
});
