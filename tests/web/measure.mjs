// The browser build's two speed figures: everything the page downloads, gzip-compressed as a
// server would send it, and the time from navigation until the game shows its menu (its first
// state object has arrived, so the start control and the keys act), the median of five loads.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, startServer, webDir } from './harness.mjs';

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
  console.log(JSON.stringify({
    download_gzip_bytes: total,
    files: sizes,
    menu_interactive_ms_median: Math.round(times[Math.floor(LOADS / 2)]),
    menu_interactive_ms_all: times.map(Math.round),
  }, null, 2));
} finally {
  await browser.close();
  server.stop();
}
