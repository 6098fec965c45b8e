// The browser build in Chromium: the page shows what the game sends, its controls and the
// game's keys drive the game, and the session record survives a reload.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {gzipSync} from 'node:zlib';

import {
  answerByKey,
  finishLevel,
  lastState,
  launchBrowser,
  openGame,
  sentStates,
  startGame,
  startServer,
  waitForGameFrames,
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

const PAYLOAD_KEYS = [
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

// Numbers that went through the browser's layout: equal to a hundredth of a pixel.
function assertNear(actual, expected) {
  assert.equal(actual.length, expected.length);
  actual.forEach((value, k) =>
    assert.ok(Math.abs(value - expected[k]) < 0.01, `${actual} is not ${expected}`),
  );
}

describe('browser build', () => {
  it('shows the menu with its start control and keeps the console clean', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    assert.equal(await page.getAttribute('html', 'lang'), 'ko');
    const start = page.locator('[data-action="start"]');
    assert.ok(await start.isVisible());
    const state = await lastState(page);
    assert.deepEqual(Object.keys(state), PAYLOAD_KEYS);
    assert.equal(state.menuVisible, true);
    assert.equal(state.blockPointer, true);
    assert.ok(await page.locator('#shield').isVisible(), 'the canvas is shielded under the menu');
    const texts = (await sentStates(page)).map((s) => s.text);
    for (const text of texts) assert.match(text, /^[\x20-\x7e]*$/, 'the state text is ASCII');
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('lays the prompt and the four answers over their canvas boxes as page text', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    await startGame(page);
    const state = await lastState(page);
    assert.equal(state.hudVisible, true);
    assert.equal(state.blockPointer, false);
    assert.deepEqual(
      state.leftLines.map((l) => l.replace(/\d+/g, 'N')),
      ['단계 N', '문항 N / N'],
    );
    assert.equal(state.centerLine, '속담의 속뜻을 골라 주세요.');
    const canvasBox = await page.locator('#canvas').boundingBox();
    const scale = canvasBox.width / 1440;
    const blocks = page.locator('#blocks .block');
    assert.equal(await blocks.count(), 5);
    for (let i = 0; i < 5; i += 1) {
      const block = state.contentBlocks[i];
      const element = blocks.nth(i);
      assert.equal(await element.innerText(), block.text);
      const box = await element.boundingBox();
      assert.ok(Math.abs(box.x - (canvasBox.x + block.x * scale)) < 1);
      assert.ok(Math.abs(box.y - (canvasBox.y + block.y * scale)) < 1);
      assert.ok(Math.abs(box.width - block.w * scale) < 1);
      assert.ok(Math.abs(box.height - block.h * scale) < 1);
      const style = await element.evaluate((e) => {
        const s = getComputedStyle(e);
        return {size: s.fontSize, weight: s.fontWeight, color: s.color, family: s.fontFamily};
      });
      assert.equal(style.size, `${block.fontSize}px`);
      assert.equal(style.weight, String(block.fontWeight));
      assert.equal(style.color, 'rgb(48, 50, 62)');
    }
    // Each text box sits on a button the canvas drew: white inside, the background outside
    // (the first answer carries the focus ring, so it is left out).
    const pixels = await page.evaluate((boxes) => {
      const context = document.getElementById('canvas').getContext('2d');
      return boxes.map((b) => [
        Array.from(context.getImageData(b.x + b.w / 2, b.y + 4, 1, 1).data),
        Array.from(context.getImageData(b.x + b.w / 2, b.y - 6, 1, 1).data),
      ]);
    }, state.contentBlocks.slice(2));
    for (const [inside, outside] of pixels) {
      assert.deepEqual(inside.slice(0, 3), [255, 255, 255]);
      assert.deepEqual(outside.slice(0, 3), [252, 249, 244]);
    }
    assert.match(state.contentBlocks[0].text, /\S/);
    assert.match((await sentStates(page)).at(-1).text, /"lineHeight": 1\.25\}/);
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('answers on a click and on a key press, with a toast of exactly 60 frames', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    await startGame(page);
    const first = await lastState(page);
    const answer = first.contentBlocks[2];
    const canvasBox = await page.locator('#canvas').boundingBox();
    await page.mouse.click(
      canvasBox.x + answer.x + answer.w / 2,
      canvasBox.y + answer.y + answer.h / 2,
    );
    await waitForState(page, (s) => s.toastText !== '');
    assert.ok(await page.locator('#toast').isVisible());
    assert.equal(await page.getAttribute('#toast', 'role'), 'status');
    await waitForState(page, (s) => s.toastText === '' && s.leftLines[1].startsWith('문항 2'));
    assert.equal(await page.locator('#toast').isVisible(), false);
    assert.match((await lastState(page)).rightLines[0], /^점수 [01]$/);

    const sent = await sentStates(page);
    const on = sent.findIndex((s) => s.state.toastText !== '');
    const off = sent.findIndex((s, k) => k > on && s.state.toastText === '');
    assert.equal(off, on + 1, 'the toast is sent once and its end once');
    // Counted in the game's own frames: the answer's frame, which sends the toast, is the first
    // of its 60, and the 60th sends its end with the next question.
    const frames = sent[off].frame - sent[on].frame + 1;
    assert.equal(frames, 60, `toast lasted ${frames} frames`);

    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    await page.keyboard.press('ArrowDown');
    await answerByKey(page);
    assert.match((await lastState(page)).leftLines[1], /^문항 3/);
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('ends a level in its dialog, whose buttons go on or back to the menu', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    await startGame(page);
    await finishLevel(page);
    const dialog = page.locator('#modal');
    assert.equal(await dialog.getAttribute('role'), 'dialog');
    assert.equal(await dialog.getAttribute('aria-modal'), 'true');
    assert.equal(await page.locator('#modal-title').innerText(), '단계를 마쳤습니다');
    assert.match(await page.locator('#modal-lines').innerText(), /^이번 단계 점수 [0-5] \/ 5$/);
    assert.equal(await page.getAttribute('#modal-primary', 'data-action'), 'next');
    assert.equal(await page.getAttribute('#modal-secondary', 'data-action'), 'menu');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
    // Focus stays in the dialog.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-secondary');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');

    await page.click('#modal-primary');
    await waitForState(page, (s) => s.hudVisible && s.leftLines[0] === '단계 2');
    assert.equal(await dialog.isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');

    await finishLevel(page);
    await page.click('#modal-secondary');
    await waitForState(page, (s) => s.menuVisible);
    assert.ok(await page.locator('#menu').isVisible());
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('opens the guide with I or the menu control and closes it with its button', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    await page.locator('#canvas').focus();
    await page.keyboard.press('i');
    await waitForState(page, (s) => s.modalVisible && s.modalKicker === 'GUIDE');
    assert.equal(await page.locator('#modal-title').innerText(), '게임 안내');
    assert.equal(await page.locator('#modal-secondary').isVisible(), false);
    // Its heading in Korean and every line of the game's guide text, which the state object
    // does not carry; the text scrolls in its own box, the button in sight below it, and Tab
    // goes between the two.
    assert.equal(await page.locator('#modal-kicker').innerText(), '도움말');
    const guide = await page.evaluate(
      () => JSON.parse(window.Module.ccall('game_page_texts', 'string', [], [])).guide,
    );
    const lines = guide
      .split('\n')
      .filter((line) => line.trim())
      .map((line) => line.replace(/^- /, ''));
    assert.ok(lines.includes('시간 제한이 없습니다.'), guide);
    assert.deepEqual(
      (await page.locator('#modal-guide').innerText()).split('\n').filter((line) => line.trim()),
      lines,
    );
    assert.ok(!(await lastState(page)).modalBody.includes(lines[1]));
    const button = await page.locator('#modal-primary').boundingBox();
    assert.ok(button.y + button.height <= 900, `the button at ${button.y}`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-guide');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
    await page.click('#modal-primary');
    await waitForState(page, (s) => s.menuVisible);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');

    // The touch way: the menu's guide control hands the canvas the I key.
    await page.click('#guide-button');
    await waitForState(page, (s) => s.modalKicker === 'GUIDE');
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible);
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('keeps a game left open as a stopped row across a reload, offered as a download', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    await startGame(page);
    await answerByKey(page);
    await page.reload();
    await page.locator('#menu').waitFor({state: 'visible'});
    await waitForState(page, (s) => s.menuVisible);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('[data-download="session-log"]'),
    ]);
    assert.equal(download.suggestedFilename(), 'sorvel_58_proverb_meaning_sessions.csv');
    const csv = readFileSync(await download.path(), 'utf8').replace(/^\ufeff/, '');
    const rows = csv.trim().split(/\r?\n/);
    const header = rows[0].split(',');
    const last = rows.at(-1).split(',');
    const column = (name) => last[header.indexOf(name)];
    assert.equal(column('status'), 'stopped');
    assert.equal(Number(column('correct_actions')) + Number(column('wrong_actions')), 1);
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('scales the canvas to the window at 16:10 and maps touches through the page', async () => {
    const context = await browser.newContext({
      viewport: {width: 1000, height: 800},
      hasTouch: true,
    });
    const {page, errors} = await openGame(context, server.url);
    const box = await page.locator('#canvas').boundingBox();
    assertNear([box.x, box.y, box.width, box.height], [0, 87.5, 1000, 625]);
    const metrics = () => page.evaluate(() => ({...window.__breloCanvasMetrics}));
    let m = await metrics();
    assertNear(
      [m.left, m.top, m.width, m.height, m.viewportWidth, m.viewportHeight],
      [0, 87.5, 1000, 625, 1000, 800],
    );
    // The page measures the canvas again in its resize handler, which runs after the resize.
    const canvasWidthIs = (width) =>
      page.waitForFunction(
        (w) => Math.abs((window.__breloCanvasMetrics || {}).width - w) < 0.01,
        width,
      );
    await page.setViewportSize({width: 1600, height: 900});
    await canvasWidthIs(1440);
    m = await metrics();
    assertNear([m.left, m.top, m.width, m.height], [80, 0, 1440, 900]);
    await page.setViewportSize({width: 1000, height: 800});
    await canvasWidthIs(1000);

    // A tap on the menu's start control starts the game without reaching the canvas below.
    await page.tap('[data-action="start"]');
    await waitForState(page, (s) => s.hudVisible);
    // Two of the game's frames: whatever the tap left behind has reached the game by then, and
    // it answered nothing.
    await waitForGameFrames(page, 2);
    const state = await lastState(page);
    assert.equal(state.toastText, '');
    const target = state.contentBlocks[3];
    const x = ((target.x + target.w / 2) * 1000) / 1440;
    const y = 87.5 + ((target.y + target.h / 2) * 625) / 900;
    await page.touchscreen.tap(x, y);
    await waitForState(page, (s) => s.toastText !== '');
    m = await metrics();
    assertNear([m.clientX, m.clientY], [x, y]);
    assert.equal((await sentStates(page)).filter((s) => s.state.toastText !== '').length, 1);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('meets the reading, contrast and target sizes in every screen', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    const check = async (where) => {
      const problems = await page.evaluate(() => {
        const parse = (c) => c.match(/[\d.]+/g).map(Number);
        const luminance = ([r, g, b]) => {
          const f = (v) => {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
          };
          return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
        };
        const background = (element) => {
          for (let e = element; e; e = e.parentElement) {
            const c = parse(getComputedStyle(e).backgroundColor);
            if (c.length < 4 || c[3] === 1) return c;
          }
          return [252, 249, 244]; // the canvas background shows through
        };
        const found = [];
        // Texts on the stage are scaled with the canvas; the page's own boxes are not.
        const stage = document.getElementById('stage');
        const scale = document.getElementById('canvas').getBoundingClientRect().width / 1440;
        for (const element of document.querySelectorAll('#game *')) {
          const box = element.getBoundingClientRect();
          // Left out: what takes no room, and text kept for screen readers only.
          if (box.width <= 1 || getComputedStyle(element).visibility === 'hidden') continue;
          const ownText = [...element.childNodes].some(
            (n) => n.nodeType === 3 && n.textContent.trim(),
          );
          if (ownText) {
            const s = getComputedStyle(element);
            const size = parseFloat(s.fontSize) * (stage.contains(element) ? scale : 1);
            if (size < 24) found.push(`${element.id || element.className}: ${size}px`);
            const a = luminance(parse(s.color));
            const b = luminance(background(element));
            const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
            if (ratio < 7)
              found.push(`${element.id || element.className}: contrast ${ratio.toFixed(2)}`);
          }
          if (element.matches('button')) {
            if (box.width < 44 || box.height < 44) found.push(`${element.id}: small target`);
          }
        }
        return found;
      });
      assert.deepEqual(problems, [], where);
    };
    await check('menu');
    await startGame(page);
    await check('question');
    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.toastText !== '');
    await check('toast');
    await waitForState(page, (s) => s.toastText === '');
    for (let q = 1; q < 5; q += 1) await answerByKey(page);
    await waitForState(page, (s) => s.modalVisible);
    await check('level complete');
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('downloads at most 0.9 MB compressed, the font as WOFF2 and the module streamed', async () => {
    const page = await (await browser.newContext()).newPage();
    const files = new Map();
    page.on('response', (response) => {
      files.set(new URL(response.url()).pathname, response.headers()['content-type']);
    });
    await page.goto(server.url + 'index.html');
    await page.locator('#menu').waitFor({state: 'visible'});
    await page.close();
    let total = 0;
    for (const file of files.keys())
      total += gzipSync(readFileSync(path.join(webDir, file))).length;
    assert.ok(
      files.has('/karubin.wasm') && files.has('/karubin-ui.woff2'),
      [...files.keys()].join(),
    );
    // A guard against growth, not the goal: the first visit should carry only what a player
    // needs, and the report's code and texts still ride in it.
    assert.ok(total <= 0.9 * 1024 * 1024, `${total} bytes compressed`);
    // Compiled while it downloads only when served as what it is.
    assert.equal(files.get('/karubin.wasm'), 'application/wasm');
  });

  it('draws the page text with the font the module measures with', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    await startGame(page);
    const blocks = (await lastState(page)).contentBlocks;
    // The TrueType copy compiled into the module, set beside the face the page loaded: every
    // text of the screen at its size is exactly as wide in both.
    const moduleFont = [...readFileSync(path.join(webDir, '.cmake/game/karubin-ui.ttf'))];
    const widths = await page.evaluate(
      async ({moduleFont, blocks}) => {
        await document.fonts.ready;
        const face = new FontFace('ModuleFont', new Uint8Array(moduleFont).buffer);
        document.fonts.add(await face.load());
        const loaded = [...document.fonts].filter(
          (f) => f.family.replace(/"/g, '') === 'KarubinUI' && f.status === 'loaded',
        );
        const context = new OffscreenCanvas(8, 8).getContext('2d');
        const width = (family, b, line) => {
          context.font = `${b.fontWeight} ${b.fontSize}px ${family}`;
          return context.measureText(line).width;
        };
        return {
          pageFaces: loaded.length,
          pairs: blocks.flatMap((b) =>
            b.text
              .split('\n')
              .map((line) => [line, width('KarubinUI', b, line), width('ModuleFont', b, line)]),
          ),
        };
      },
      {moduleFont, blocks},
    );
    assert.equal(widths.pageFaces, 1, 'the page loaded its font');
    for (const [line, pageWidth, moduleWidth] of widths.pairs) {
      assert.equal(pageWidth, moduleWidth, line);
    }
    await page.close();
    assert.deepEqual(errors, []);
  });
});
