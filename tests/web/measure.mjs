// The browser build's speed figures: everything the page downloads, gzip-compressed as a
// server would send it, the time from navigation until the game shows its menu (its first
// state object has arrived, so the start control and the keys act), the median of five loads,
// and what a frame of the game costs in the browser while a level is played (the time spent
// in each animation frame callback, the game's frame among them).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, openGame, startGame, startServer, waitForState,
         webDir } from './harness.mjs';

// Runs in the page before its scripts: the duration of every animation frame callback.
function timeFrames() {
  window.__frameMs = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    try {
      callback(time);
    } finally {
      window.__frameMs.push(performance.now() - start);
    }
  });
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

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
  await game.evaluate(() => { window.__frameMs = []; });
  await startGame(game);
  for (let q = 0; q < 5; q += 1) {
    await game.keyboard.press('ArrowDown');
    await game.keyboard.press('Space');
    await waitForState(game, (s) => s.toastText !== '');
    await waitForState(game, (s) => s.toastText === '');
  }
  const frames = (await game.evaluate(() => window.__frameMs)).sort((a, b) => a - b);
  await context.close();
  console.log(JSON.stringify({
    download_gzip_bytes: total,
    files: sizes,
    menu_interactive_ms_median: Math.round(times[Math.floor(LOADS / 2)]),
    menu_interactive_ms_all: times.map(Math.round),
    frame_callbacks: frames.length,
    frame_ms_median: Number(percentile(frames, 0.5).toFixed(3)),
    frame_ms_p95: Number(percentile(frames, 0.95).toFixed(3)),
    frame_ms_max: Number(frames[frames.length - 1].toFixed(3)),
  }, null, 2));
} finally {
  await browser.close();
  server.stop();
}
