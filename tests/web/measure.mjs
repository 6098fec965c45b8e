// The browser build's speed figures: everything the page downloads, gzip-compressed as a
// server would send it, the time from navigation until the game shows its menu (its first
// state object has arrived, so the start control and the keys act), the median of five loads,
// and what a frame of the game costs in the browser while a level is played (the time spent
// in each animation frame callback, the game's frame among them), and what the answer record
// costs in IndexedDB: 500 games' answers (50,000 rows) handed to it at once, the time until all
// are stored, the bytes each takes on disk and the quota the browser grants.
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {launchBrowser, openGame, startGame, startServer, waitForState, webDir} from './harness.mjs';

// Runs in the page before its scripts: the duration of every animation frame callback.
function timeFrames() {
  window.__frameMs = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      const start = performance.now();
      try {
        callback(time);
      } finally {
        window.__frameMs.push(performance.now() - start);
      }
    });
}

const percentile = (sorted, p) =>
  sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

const LOADS = 5;
const server = await startServer();
const browser = await launchBrowser();
try {
  const files = new Set();
  const times = [];
  for (let k = 0; k < LOADS; k += 1) {
    // A new context each time has an empty cache: the first visit is the one that counts.
    const context = await browser.newContext();
    const page = await context.newPage();
    page.on('requestfinished', (request) => files.add(new URL(request.url()).pathname));
    await page.addInitScript(() => {
      Object.defineProperty(window, '__breloGameUi', {
        configurable: true,
        set(ui) {
          const setState = ui.setState.bind(ui);
          ui.setState = (text) => {
            if (window.__menuAt === undefined && JSON.parse(text).menuVisible) {
              window.__menuAt = performance.now();
            }
            return setState(text);
          };
          Object.defineProperty(window, '__breloGameUi', {value: ui, writable: true});
        },
      });
    });
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.__menuAt !== undefined);
    times.push(await page.evaluate(() => window.__menuAt));
    await context.close();
  }
  let total = 0;
  const sizes = {};
  for (const file of files) {
    sizes[file] = gzipSync(readFileSync(path.join(webDir, file))).length;
    total += sizes[file];
  }
  times.sort((a, b) => a - b);

  // One level played by keys, with the focus moved before each answer.
  const context = await browser.newContext();
  await context.addInitScript(timeFrames);
  const {page: game} = await openGame(context, server.url);
  await game.evaluate(() => {
    window.__frameMs = [];
  });
  await startGame(game);
  for (let q = 0; q < 5; q += 1) {
    await game.keyboard.press('ArrowDown');
    await game.keyboard.press('Space');
    await waitForState(game, (s) => s.toastText !== '');
    await waitForState(game, (s) => s.toastText === '');
  }
  const frames = (await game.evaluate(() => window.__frameMs)).sort((a, b) => a - b);
  await context.close();

  const answersContext = await browser.newContext();
  const {page: answers} = await openGame(answersContext, server.url);
  await answers.waitForFunction(() => window.__breloAnswerLog?.pending === 0);
  const stored = await answers.evaluate(async () => {
    const record = window.__breloAnswerLog;
    const pad = (n) => String(n).padStart(2, '0');
    const games = [];
    for (let g = 0; g < 500; g += 1) {
      let rows = '';
      const started = `2026-02-${pad(1 + (g % 28))}T${pad(9 + (g % 10))}:${pad(g % 60)}:00`;
      for (let k = 0; k < 100; k += 1) {
        const right = (k * 7 + g) % 5 !== 0;
        rows +=
          `sorvel_58_proverb_meaning,,${started},${started.slice(0, 14)}${pad(k % 60)}:${pad((k * 7) % 60)},` +
          `${1 + Math.floor(k / 5)},${1 + (k % 5)},${k % 3 ? 'meaning' : 'reverse'},` +
          `가는 말이 고와야 오는 말이 곱다,${1 + ((k + g) % 4)},${right ? 'correct' : 'literal'},` +
          `${right ? 1 : 0},${2000 + ((g * 131 + k * 17) % 9000)}\r\n`;
      }
      games.push(rows);
    }
    const before = await navigator.storage.estimate();
    const start = performance.now();
    const done = new Promise((resolve) =>
      window.addEventListener('answerlogchange', () => {
        if (record.pending === 0) resolve();
      }),
    );
    for (const rows of games) record.add(rows);
    await done;
    const ms = performance.now() - start;
    const after = await navigator.storage.estimate();
    return {
      ms,
      bytesEach: (after.usage - before.usage) / 50000,
      quota: after.quota,
      persisted: await navigator.storage.persisted(),
      textBytesEach: new TextEncoder().encode(games.join('')).length / 50000,
    };
  });
  await answersContext.close();
  console.log(
    JSON.stringify(
      {
        download_gzip_bytes: total,
        files: sizes,
        menu_interactive_ms_median: Math.round(times[Math.floor(LOADS / 2)]),
        menu_interactive_ms_all: times.map(Math.round),
        frame_callbacks: frames.length,
        frame_ms_median: Number(percentile(frames, 0.5).toFixed(3)),
        frame_ms_p95: Number(percentile(frames, 0.95).toFixed(3)),
        frame_ms_max: Number(frames[frames.length - 1].toFixed(3)),
        answers_50000_store_ms: Math.round(stored.ms),
        answer_bytes_on_disk_each: Number(stored.bytesEach.toFixed(1)),
        answer_csv_bytes_each: Number(stored.textBytesEach.toFixed(1)),
        storage_quota_bytes: stored.quota,
        storage_persisted: stored.persisted,
      },
      null,
      2,
    ),
  );
} finally {
  await browser.close();
  server.stop();
}
