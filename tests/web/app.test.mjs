// The browser build as an installable app in Chromium: its service worker lets a second visit
// open and play a game without the network, a new build replaces the old one whole, Chromium
// finds it installable, the record is kept (or the menu says what to do), and an upright
// tablet is asked to turn sideways.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {
  appendFileSync,
  cpSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  utimesSync,
} from 'node:fs';
import {execFileSync} from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {chromium} from 'playwright-core';

import {
  answerByKey,
  CHROMIUM_FLAGS,
  launchBrowser,
  openGame,
  repoRoot,
  startGame,
  startServer,
  waitForState,
  webDir,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// A copy of the built folder, served on its own, so that a test may change it. Its files are
// dated an hour back, as if put online then: the server's dates have whole seconds, and a file
// changed in the second it was first fetched would be answered "not modified".
function copyOfBuild() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'karubin-web-'));
  const anHourAgo = new Date(Date.now() - 3600 * 1000);
  for (const name of readdirSync(webDir)) {
    if (name.startsWith('.')) continue;
    cpSync(path.join(webDir, name), path.join(dir, name));
    utimesSync(path.join(dir, name), anHourAgo, anHourAgo);
  }
  return dir;
}

// Resolves once `check` (an async function run in the page) gives a truthy value, which it
// returns; the page is asked again whenever a worker's state or the controller changes, and
// at least every 100 ms, since the caches tell no one when they change.
async function untilInPage(page, check, arg, timeout = 60000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(
      async ({source, arg}) => {
        const result = await new Function('arg', `return (${source})(arg);`)(arg);
        if (result) return result;
        await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
          setTimeout(resolve, 100);
        });
        return null;
      },
      {source: check.toString(), arg},
    );
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${check}`);
  }
}

// Resolves once a service worker controls the page and its cache holds the build.
function waitForWorker(page) {
  return untilInPage(
    page,
    async () => navigator.serviceWorker.controller !== null && (await caches.keys()).length === 1,
  );
}

// Leaves an open game with Escape and returns the last row of the downloaded record.
async function leaveAndDownload(page) {
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuVisible);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('[data-download="session-log"]'),
  ]);
  const rows = readFileSync(await download.path(), 'utf8')
    .replace(/^\ufeff/, '')
    .trim()
    .split(/\r?\n/)
    .map((row) => row.split(','));
  const header = rows[0];
  return {
    rows: rows.length - 1,
    last: Object.fromEntries(header.map((name, k) => [name, rows.at(-1)[k]])),
  };
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

describe('offline app', () => {
  it('opens, plays and keeps a stopped row with the network gone after the first visit', async () => {
    const server = await startServer();
    const context = await browser.newContext();
    try {
      const {page, errors} = await openGame(context, server.url);
      await waitForWorker(page);
      await context.setOffline(true);
      await page.reload();
      await page.locator('#menu').waitFor({state: 'visible'});
      await waitForState(page, (s) => s.menuVisible);
      await startGame(page);
      await page.keyboard.press('ArrowDown');
      await answerByKey(page);
      await answerByKey(page);
      const {last} = await leaveAndDownload(page);
      assert.equal(last.status, 'stopped');
      assert.equal(Number(last.correct_actions) + Number(last.wrong_actions), 2);
      assert.deepEqual(errors, []);
      // It all came from the worker's cache: the network is out of the page's reach.
      assert.equal(
        await page.evaluate(() =>
          fetch('not-kept.txt').then(
            () => 'reached',
            () => 'offline',
          ),
        ),
        'offline',
      );
    } finally {
      await context.close();
      server.stop();
    }
  });

  it('replaces a build with the next one whole, keeping the record', async () => {
    const dir = copyOfBuild();
    const server = await startServer(dir);
    const context = await browser.newContext();
    try {
      const {page, errors} = await openGame(context, server.url);
      await waitForWorker(page);
      await startGame(page);
      await answerByKey(page);
      assert.equal((await leaveAndDownload(page)).last.status, 'stopped');
      const firstCache = await page.evaluate(() => caches.keys());

      // The next build: two changed files, and its worker written as the build writes it.
      appendFileSync(path.join(dir, 'page.js'), "\nwindow.__karubinBuild = 'next';\n");
      appendFileSync(path.join(dir, 'page.css'), '\n/* next build */\n');
      const worker = readFileSync(path.join(dir, 'service-worker.js'), 'utf8');
      const files = Object.keys(JSON.parse(/const FILES = (\{[^}]*\});/.exec(worker)[1]));
      execFileSync('/usr/bin/python3', [
        path.join(repoRoot, 'scripts/write-service-worker.py'),
        '--template',
        path.join(repoRoot, 'web/service-worker.js'),
        '--release',
        'next',
        dir,
        ...files,
      ]);

      // This visit still runs the first build. The browser looks for a new worker after
      // visits, at its leisure; the test asks at once. The next build installs beside the
      // first and takes over once the page has all its files, deleting the first one's cache.
      await page.reload();
      await waitForState(page, (s) => s.menuVisible);
      assert.equal(await page.evaluate(() => window.__karubinBuild), undefined);
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await untilInPage(
        page,
        async (old) => {
          const names = await caches.keys();
          return names.length === 1 && names[0] !== old;
        },
        firstCache[0],
      );
      await page.reload();
      await waitForState(page, (s) => s.menuVisible);
      assert.equal(await page.evaluate(() => window.__karubinBuild), 'next');
      // Every file the worker keeps is the new build's.
      const cached = await page.evaluate(async (names) => {
        const cache = await caches.open((await caches.keys())[0]);
        const out = {};
        for (const name of names)
          out[name] = [...new Uint8Array(await (await cache.match(name)).arrayBuffer())];
        return out;
      }, files);
      for (const name of files) {
        assert.equal(
          sha256(Buffer.from(cached[name])),
          sha256(readFileSync(path.join(dir, name))),
          name,
        );
      }
      const {rows, last} = await leaveAndDownload(page);
      assert.equal(rows, 1);
      assert.equal(last.status, 'stopped');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      server.stop();
      rmSync(dir, {recursive: true, force: true});
    }
  });
});

describe('installable app', () => {
  it('has a valid manifest with its icons and no installability errors', async () => {
    const server = await startServer();
    // A profile of its own: Chromium never offers to install from a private context.
    const profile = mkdtempSync(path.join(os.tmpdir(), 'karubin-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium',
      args: CHROMIUM_FLAGS,
      headless: true,
      viewport: {width: 1440, height: 900},
    });
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(server.url + 'index.html');
      await page.locator('#menu').waitFor({state: 'visible'});
      await waitForWorker(page);
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const data = JSON.parse(manifest.data);
      assert.equal(data.name.split(' ')[0], '카루빈');
      assert.equal(data.short_name, '카루빈');
      assert.equal(data.lang, 'ko');
      assert.equal(data.display, 'standalone');
      assert.equal(data.orientation, 'landscape');
      // The game's own colours: its header brown and its background cream.
      assert.deepEqual([data.theme_color, data.background_color], ['#a3804a', '#fcf9f4']);
      const icons = await page.evaluate(
        async (list) =>
          Promise.all(
            list.map(async (icon) => {
              const image = new Image();
              image.src = icon.src;
              await image.decode();
              return {...icon, width: image.naturalWidth, height: image.naturalHeight};
            }),
          ),
        data.icons,
      );
      for (const icon of icons) assert.equal(`${icon.width}x${icon.height}`, icon.sizes, icon.src);
      assert.deepEqual(icons.map((i) => `${i.sizes} ${i.purpose}`).sort(), [
        '192x192 any',
        '512x512 any',
        '512x512 maskable',
      ]);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await context.close();
      server.stop();
      rmSync(profile, {recursive: true, force: true});
    }
  });
});

describe('the record kept', () => {
  // Whether the browser promises to keep the page's storage, and what the menu then says.
  for (const granted of [true, false]) {
    it(`asks to keep the record after the first game; ${granted ? 'granted' : 'refused'}`, async () => {
      const server = await startServer();
      const context = await browser.newContext();
      try {
        await context.addInitScript((answer) => {
          window.__persistAsked = 0;
          navigator.storage.persisted = async () => false;
          navigator.storage.persist = async () => {
            window.__persistAsked += 1;
            return answer;
          };
        }, granted);
        const {page, errors} = await openGame(context, server.url);
        assert.equal(await page.evaluate(() => window.__persistAsked), 0, 'not before a game');
        await startGame(page);
        await answerByKey(page);
        await page.keyboard.press('Escape');
        await waitForState(page, (s) => s.menuVisible);
        await page.waitForFunction(() => window.__persistAsked === 1);
        const note = page.locator('#menu-storage');
        if (granted) {
          assert.equal(await note.isVisible(), false);
        } else {
          await note.waitFor({state: 'visible'});
          assert.match(await note.innerText(), /기록 내려받기/);
          const size = await note.evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
          assert.ok(size >= 24, `${size}px`);
        }
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
        server.stop();
      }
    });
  }
});

describe('upright tablet', () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server?.stop());

  for (const [width, height] of [
    [768, 1024],
    [810, 1080],
  ]) {
    it(`${width} x ${height} upright asks to turn it, and turned it plays at full size`, async () => {
      const context = await browser.newContext({
        viewport: {width, height},
        hasTouch: true,
        isMobile: true,
      });
      try {
        const {page, errors} = await openGame(context, server.url);
        const notice = page.locator('#turn-sideways');
        await notice.waitFor({state: 'visible'});
        const shown = await notice.evaluate((e) => {
          const box = e.getBoundingClientRect();
          const size = (s) => parseFloat(getComputedStyle(e.querySelector(s)).fontSize);
          // What the player would touch at the middle of the window is the notice itself.
          const hit = document.elementFromPoint(innerWidth / 2, innerHeight * 0.75);
          return {
            box: [box.left, box.top, box.width, box.height],
            title: size('h1'),
            text: size('p'),
            covers: e.contains(hit),
            heading: e.querySelector('h1').textContent,
          };
        });
        assert.deepEqual(shown.box, [0, 0, width, height]);
        assert.ok(shown.title >= 48 && shown.text >= 32, `${shown.title}px / ${shown.text}px`);
        assert.ok(shown.covers);
        assert.equal(shown.heading, '태블릿을 옆으로 돌려 주세요');

        // Turned sideways: the notice goes, and the answers are as large as on 1024 x 768.
        await page.setViewportSize({width: height, height: width});
        await notice.waitFor({state: 'hidden'});
        await page.tap('[data-action="start"]');
        await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
        const sizes = await page.evaluate(() => {
          const scale = document.getElementById('canvas').getBoundingClientRect().width / 1440;
          const targets = [...document.querySelectorAll('button')]
            .filter((b) => b.offsetWidth)
            .map((b) => [b.offsetWidth, b.offsetHeight]);
          return {scale, targets};
        });
        assert.ok(sizes.scale >= 1024 / 1440 - 1e-9, `stage at ${sizes.scale}`);
        const state = JSON.parse(await page.evaluate(() => window.__sent.at(-1).text));
        for (const block of state.contentBlocks.slice(1)) {
          assert.ok(
            block.fontSize * sizes.scale >= 24,
            `answer at ${block.fontSize * sizes.scale}px`,
          );
          assert.ok(block.w * sizes.scale >= 44 && block.h * sizes.scale >= 44);
        }
        for (const [w, h] of sizes.targets) assert.ok(w >= 44 && h >= 44, `${w} x ${h}`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  it('leaves a narrow desktop window without touch to play as it is', async () => {
    const context = await browser.newContext({viewport: {width: 768, height: 1024}});
    try {
      const {page, errors} = await openGame(context, server.url);
      assert.equal(await page.locator('#turn-sideways').isVisible(), false);
      await startGame(page);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
