// The page for older eyes and hands, in Chromium: it follows the browser's zoom and fits small
// and large windows, the keyboard reaches every control, a screen reader hears each question
// and message once, axe-core finds nothing in any screen, and the caregiver's report opens
// from the page.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {
  answerByKey,
  axeViolations,
  finishLevel,
  lastState,
  launchBrowser,
  openGame,
  setZoom,
  startGame,
  startServer,
  waitForState,
  zoomedViewport,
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

// Everything the layout checks need, measured in the page: the canvas box and the page's
// metrics of it, the page's own boxes, every visible text with the size it is drawn at (after
// any scaling of the element), the controls and the text blocks next to the game's boxes.
function measurePage() {
  const canvas = document.getElementById('canvas').getBoundingClientRect();
  const scale = canvas.width / 1440;
  const drawnScale = (e) => (e.offsetWidth ? e.getBoundingClientRect().width / e.offsetWidth : 1);
  const plain = (r) => ({
    left: r.left,
    top: r.top,
    right: r.right,
    bottom: r.bottom,
    width: r.width,
    height: r.height,
  });
  const shown = (e) => !e.closest('[hidden]') && e.getBoundingClientRect().width > 1;
  const boxes = {};
  for (const id of ['menu', 'modal', 'hud', 'toast']) {
    const e = document.getElementById(id);
    if (shown(e) && e.textContent.trim()) {
      boxes[id] = {
        ...plain(e.getBoundingClientRect()),
        scrollWidth: e.scrollWidth,
        clientWidth: e.clientWidth,
      };
    }
  }
  const texts = {};
  for (const e of document.querySelectorAll('body *')) {
    if (!shown(e) || e.classList.contains('visually-hidden')) continue;
    if (![...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
    const key = e.closest('#blocks')
      ? 'block'
      : e.id || `${e.closest('[id]').id} ${e.tagName.toLowerCase()}${e.dataset.action || ''}`;
    const size = parseFloat(getComputedStyle(e).fontSize) * drawnScale(e);
    texts[key] = Math.min(texts[key] ?? Infinity, size);
  }
  const controls = [...document.querySelectorAll('button')]
    .filter(shown)
    .map((b) => ({name: b.textContent, ...plain(b.getBoundingClientRect())}));
  const blocks = [...document.querySelectorAll('#blocks .block')].map((e) =>
    plain(e.getBoundingClientRect()),
  );
  // Texts cut off inside their own box (a control's label, a dialog's line).
  const cut = [...document.querySelectorAll('button, #menu *, #modal *, #hud *, #toast')]
    .filter((e) => shown(e) && e.clientWidth > 0 && e.textContent.trim())
    .filter(
      (e) =>
        e.scrollWidth > e.clientWidth + 1 ||
        (e.tagName === 'BUTTON' && e.scrollHeight > e.clientHeight + 1),
    )
    .map((e) => e.id || e.textContent.trim());
  // Words broken over two lines: a word of a page text whose glyphs take more than one line box.
  const broken = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!shown(element) || element.closest('#blocks, .visually-hidden, #loading, #turn-sideways'))
      continue;
    const range = document.createRange();
    for (const match of node.textContent.matchAll(/\S+/g)) {
      range.setStart(node, match.index);
      range.setEnd(node, match.index + match[0].length);
      const tops = new Set(
        [...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)),
      );
      if (tops.size > 1) broken.push(match[0]);
    }
  }
  // The canvas's focus ring as it is drawn when the canvas has the keyboard, and the top bar's
  // three parts.
  const ringElement = document.getElementById('canvas-ring');
  ringElement.style.display = 'block';
  const ring = plain(ringElement.getBoundingClientRect());
  ringElement.style.display = '';
  const hudParts = ['hud-left', 'hud-center', 'hud-right']
    .map((id) => document.getElementById(id))
    .filter((e) => e.textContent.trim())
    .map((e) => plain(e.getBoundingClientRect()));
  // A dialog's buttons in sight without scrolling it, and not covered.
  const dialogButtons = [...document.querySelectorAll('#modal button')].filter(shown).map((b) => {
    const r = b.getBoundingClientRect();
    const found = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return {
      name: b.textContent,
      inSight: r.top >= 0 && r.bottom <= window.innerHeight,
      hit: b.contains(found),
    };
  });
  return {
    viewport: [window.innerWidth, window.innerHeight],
    scrollY: window.scrollY,
    canvas: plain(canvas),
    scale,
    metrics: {...window.__breloCanvasMetrics},
    boxes,
    texts,
    controls,
    blocks,
    cut,
    broken,
    ring,
    hudParts,
    dialogButtons,
  };
}

const near = (a, b, tolerance = 0.75) => Math.abs(a - b) <= tolerance;
const overlap = (a, b) =>
  a.left < b.right - 0.5 &&
  b.left < a.right - 0.5 &&
  a.top < b.bottom - 0.5 &&
  b.top < a.bottom - 0.5;

// What must hold in every screen at every window and zoom; `where` names the case.
async function checkLayout(page, where, zoom) {
  const m = await page.evaluate(measurePage);
  const state = await lastState(page);
  const [vw, vh] = m.viewport;
  const {canvas, metrics} = m;
  for (const key of ['left', 'top', 'width', 'height']) {
    assert.ok(
      near(metrics[key], canvas[key], 0.01),
      `${where}: metrics ${key} ${metrics[key]} is not the canvas's ${canvas[key]}`,
    );
  }
  assert.deepEqual([metrics.viewportWidth, metrics.viewportHeight], m.viewport, where);
  assert.ok(near(canvas.width / canvas.height, 1440 / 900, 0.01), `${where}: canvas keeps 16:10`);

  for (const [id, box] of Object.entries(m.boxes)) {
    assert.ok(
      box.left >= -0.5 && box.right <= vw + 0.5,
      `${where}: ${id} leaves the window sideways`,
    );
    assert.ok(box.scrollWidth <= box.clientWidth + 1, `${where}: ${id} is cut off sideways`);
    if (id !== 'hud') {
      assert.ok(box.top >= -0.5 && box.bottom <= vh + 0.5, `${where}: ${id} leaves the window`);
    }
  }
  const {hud, toast} = m.boxes;
  if (hud) {
    assert.ok(hud.top + m.scrollY >= 0, `${where}: the top bar starts above the page`);
    assert.ok(
      hud.bottom <= canvas.top + 130 * m.scale + 0.5,
      `${where}: the top bar covers the board`,
    );
  }
  if (toast) {
    // Over the question, clear of the top bar wherever the room between the bar and the answers
    // holds it (a window of a few hundred pixels at 200 % does not: there the answers win).
    const answersTop = Math.min(...m.blocks.slice(1).map((b) => b.top));
    if (hud && toast.height + 8 <= answersTop - hud.bottom) {
      assert.ok(!overlap(hud, toast), `${where}: the toast covers the top bar`);
    }
    m.blocks
      .slice(1)
      .forEach((answer, k) =>
        assert.ok(!overlap(toast, answer), `${where}: the toast covers answer ${k + 1}`),
      );
  }
  if (hud) {
    // One row: each part of the top bar level with the others.
    for (const part of m.hudParts) {
      assert.ok(
        overlap({...part, left: 0, right: 1}, {...m.hudParts[0], left: 0, right: 1}),
        `${where}: the top bar wraps`,
      );
    }
    // The ring's bands (10px inside its box) pass round the top bar, not through it.
    const band = {...m.ring, bottom: m.ring.top + 10};
    assert.ok(!overlap(band, hud), `${where}: the focus ring runs through the top bar`);
  }
  assert.deepEqual(m.cut, [], `${where}: texts cut off`);
  for (const b of m.dialogButtons) {
    assert.ok(b.inSight && b.hit, `${where}: the dialog's ${b.name} is out of sight or covered`);
  }
  assert.deepEqual(m.broken, [], `${where}: words broken over two lines`);
  for (const c of m.controls) {
    assert.ok(
      c.left >= -0.5 && c.right <= vw + 0.5,
      `${where}: ${c.name} leaves the window sideways`,
    );
  }

  // The texts stay over their boxes on the canvas.
  state.contentBlocks.forEach((b, k) => {
    const box = m.blocks[k];
    const expected = [
      canvas.left + b.x * m.scale,
      canvas.top + b.y * m.scale,
      b.w * m.scale,
      b.h * m.scale,
    ];
    [box.left, box.top, box.width, box.height].forEach((value, i) =>
      assert.ok(
        near(value, expected[i]),
        `${where}: text block ${k} at ${value}, not ${expected[i]}`,
      ),
    );
  });

  if (zoom === 1) {
    for (const [key, size] of Object.entries(m.texts)) {
      // The prompt's size is the game's choice, fitted to its board; the answers are never
      // fitted down, so their blocks hold the page to 24px.
      if (key === 'block' && state.contentBlocks.length) continue;
      assert.ok(size >= 24 - 0.01, `${where}: ${key} is ${size}px`);
    }
    const answerSize = Math.min(...state.contentBlocks.slice(1).map((b) => b.fontSize * m.scale));
    assert.ok(answerSize >= 24 - 0.01, `${where}: answers at ${answerSize}px`);
    for (const c of m.controls) {
      assert.ok(c.width >= 44 && c.height >= 44, `${where}: ${c.name} is ${c.width} x ${c.height}`);
    }
  }
  return m;
}

// Text sizes in device pixels, to compare a zoomed page with the same window at 100 %.
function devicePixels(m, zoom) {
  return {
    texts: Object.fromEntries(Object.entries(m.texts).map(([k, v]) => [k, v * zoom])),
    stage: m.scale * zoom,
  };
}

function assertGrown(zoomed, plain, where) {
  assert.ok(zoomed.stage >= plain.stage - 1e-6, `${where}: the canvas and its texts shrank`);
  for (const [key, size] of Object.entries(zoomed.texts)) {
    if (key === 'block' || !(key in plain.texts)) continue;
    assert.ok(
      size > plain.texts[key] + 0.01,
      `${where}: ${key} is ${size} device pixels, not larger than ${plain.texts[key]} at 100 %`,
    );
  }
}

// Waits until the menu's status line reads `text` (the record controls answer after reading the
// page's storage, which takes a moment).
async function waitForMenuStatus(page, text) {
  await page.waitForFunction(
    (expected) => document.getElementById('menu-status').innerText === expected,
    text,
  );
}

describe('page at every window and zoom', () => {
  // Windows in device pixels; each at 100 % first, so that the zoomed runs can compare.
  const WINDOWS = [
    [1024, 600],
    [1024, 768],
    [1280, 800],
    [1366, 768],
    [1440, 900],
    [1920, 1080],
    [2560, 1440],
  ];
  const ZOOMED = [
    [1024, 600],
    [1440, 900],
    [2560, 1440],
  ];
  // Laptops and tablets older players use, at the zoom they need.
  const DOUBLED = [
    [1024, 768],
    [1280, 800],
    [1366, 768],
  ];
  const cases = [
    ...WINDOWS.map(([w, h]) => [w, h, 1]),
    ...ZOOMED.flatMap(([w, h]) => [
      [w, h, 1.5],
      [w, h, 2],
    ]),
    ...DOUBLED.map(([w, h]) => [w, h, 2]),
  ];
  const atPlainZoom = new Map();

  for (const [width, height, zoom] of cases) {
    it(`${width} x ${height} at ${zoom * 100} %: menu, guide, question, toast and level end fit`, async () => {
      const context = await browser.newContext(zoomedViewport(width, height, zoom));
      const {page, errors} = await openGame(context, server.url);
      await page.evaluate(() => document.fonts.ready);
      const where = (screen) => `${width} x ${height} at ${zoom * 100} %, ${screen}`;
      const seen = {};
      const check = async (screen) => {
        seen[screen] = devicePixels(await checkLayout(page, where(screen), zoom), zoom);
      };
      await check('menu');
      await page.locator('#canvas').focus();
      await page.keyboard.press('i');
      await waitForState(page, (s) => s.modalKicker === 'GUIDE');
      await check('guide');
      await page.keyboard.press('Escape');
      await waitForState(page, (s) => s.menuVisible);
      await startGame(page);
      await check('question');
      await answerByKey(page, () => check('toast'));

      // A page too tall for its window scrolls with the wheel over the game and with the
      // page keys, keeps the canvas box exact, and a click still hits.
      const scrollable = await page.evaluate(
        () => document.documentElement.scrollHeight > window.innerHeight + 1,
      );
      const metricsFollow = () =>
        page.waitForFunction(
          () =>
            Math.abs(
              window.__breloCanvasMetrics.top -
                document.getElementById('canvas').getBoundingClientRect().top,
            ) < 0.01,
        );
      const before = await page.evaluate(measurePage);
      await page.mouse.move(
        before.canvas.left + before.canvas.width / 2,
        before.canvas.top + before.canvas.height / 2,
      );
      await page.mouse.wheel(0, 400);
      if (scrollable) await page.waitForFunction(() => window.scrollY > 0);
      await metricsFollow();
      const m = await checkLayout(page, where('scrolled'), zoom);
      const last = (await lastState(page)).contentBlocks[4];
      const y = m.canvas.top + (last.y + last.h / 2) * m.scale;
      assert.ok(
        y > 0 && y < m.viewport[1],
        `${where('scrolled')}: the last answer is out of reach`,
      );
      await page.mouse.click(m.canvas.left + (last.x + last.w / 2) * m.scale, y);
      await waitForState(page, (s) => s.toastText !== '');
      if (scrollable) {
        assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
        await page.keyboard.press('Home');
        await page.waitForFunction(() => window.scrollY === 0);
        await metricsFollow();
      }
      await waitForState(page, (s) => s.toastText === '');
      for (let q = 2; q < 5; q += 1) await answerByKey(page);
      await waitForState(page, (s) => s.modalVisible);
      await check('level end');

      if (zoom === 1) {
        atPlainZoom.set(`${width}x${height}`, seen);
      } else {
        const plain = atPlainZoom.get(`${width}x${height}`);
        for (const screen of Object.keys(seen))
          assertGrown(seen[screen], plain[screen], where(screen));
      }
      await context.close();
      assert.deepEqual(errors, []);
    });
  }
});

// Colours in a screenshot of the page, read back through an image in the page.
async function pixels(page, points) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(
    async ({png, points}) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const ratio = image.width / window.innerWidth;
      return points.map(([x, y]) =>
        Array.from(
          context.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data.slice(0, 3),
        ),
      );
    },
    {png, points},
  );
}

function contrast(a, b) {
  const luminance = (c) => {
    const [r, g, bl] = c.map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

describe('keyboard', () => {
  it('moves from the game through every menu control with Tab and back with Shift+Tab', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    const focused = () =>
      page.evaluate(() => {
        const e = document.activeElement;
        return e.id || e.dataset.action || e.dataset.download || e.tagName;
      });
    assert.equal(await focused(), 'canvas');
    const order = ['start', 'guide-button', 'report-button', 'session-log', 'settings-button'];
    for (const expected of order) {
      await page.keyboard.press('Tab');
      assert.equal(await focused(), expected);
    }
    for (const expected of [...order].reverse().slice(1).concat('canvas')) {
      await page.keyboard.press('Shift+Tab');
      assert.equal(await focused(), expected);
    }

    // Enter and Space work the controls: the download tells there is nothing yet, the guide
    // opens and Escape closes it, Space on the start control starts a game.
    for (let k = 0; k <= order.indexOf('session-log'); k += 1) await page.keyboard.press('Tab');
    assert.equal(await focused(), 'session-log');
    await page.keyboard.press('Enter');
    // The download reads the stored answers first, so the menu answers a moment later.
    await waitForMenuStatus(page, '아직 저장된 기록이 없습니다.');
    for (let k = 0; k < 2; k += 1) await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'guide-button');
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.modalKicker === 'GUIDE');
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.menuVisible);
    assert.equal(await focused(), 'canvas');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'start');
    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.hudVisible);

    // In the game the canvas keeps its keys; Tab leaves it and Shift+Tab comes back.
    assert.equal(await focused(), 'canvas');
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(), 'canvas');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'canvas');
    await page.keyboard.press('ArrowDown');
    await answerByKey(page);
    assert.match((await lastState(page)).leftLines[1], /^문항 2/);
    await page.close();
    assert.deepEqual(errors, []);
  });

  it('shows focus rings that stand out 3:1 from what lies behind them', async () => {
    const {page, errors} = await openGame(await browser.newContext(), server.url);
    // The canvas under the menu's shade: its ring is drawn over the shade, around the canvas.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Shift+Tab');
    const ring = await page.locator('#canvas-ring').boundingBox();
    assert.ok(ring, 'the canvas shows its ring');
    const y = ring.y + ring.height / 2;
    const [outer, inner, behind] = await pixels(page, [
      [ring.x + 2, y],
      [ring.x + 7, y],
      [ring.x + 20, y],
    ]);
    assert.ok(
      Math.max(contrast(outer, behind), contrast(inner, behind)) >= 3,
      `ring ${outer} / ${inner} on ${behind}`,
    );
    assert.ok(contrast(outer, inner) >= 3, `ring bands ${outer} / ${inner}`);

    // A menu control: its outline against the menu's paper just outside it.
    await page.keyboard.press('Tab');
    const button = await page.locator('[data-action="start"]').boundingBox();
    const mid = button.y + button.height / 2;
    const [outline, paper] = await pixels(page, [
      [button.x - 6, mid],
      [button.x - 14, mid],
    ]);
    assert.ok(contrast(outline, paper) >= 3, `outline ${outline} on ${paper}`);
    await page.close();
    assert.deepEqual(errors, []);
  });
});

// A node of Chromium's own accessibility tree, found by a CSS selector: its role, its live
// setting and the text a screen reader reads from it.
async function accessibilityNode(cdp, selector) {
  const {root} = await cdp.send('DOM.getDocument', {depth: 0});
  const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector});
  const {node} = await cdp.send('DOM.describeNode', {nodeId});
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const own = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId);
  const text = (n) =>
    n.role?.value === 'StaticText'
      ? n.name.value
      : (n.childIds || [])
          .map((id) => byId.get(id))
          .filter(Boolean)
          .map(text)
          .join('');
  const property = (name) => own.properties?.find((p) => p.name === name)?.value.value;
  const children = (own.childIds || [])
    .map((id) => byId.get(id))
    .filter(Boolean)
    .map((n) => ({role: n.role?.value, text: text(n)}));
  return {
    role: own.role.value,
    live: property('live'),
    name: own.name?.value,
    description: own.description?.value,
    text: text(own),
    children,
  };
}

describe('screen reader', () => {
  it('announces each question and each message once, with the answers as a list', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const cdp = await context.newCDPSession(page);
    // Every text the live regions take on, in order.
    await page.evaluate(() => {
      window.__announced = [];
      for (const id of ['toast', 'question-status']) {
        const region = document.getElementById(id);
        new MutationObserver(() => window.__announced.push([id, region.textContent])).observe(
          region,
          {childList: true, characterData: true, subtree: true},
        );
      }
    });
    await startGame(page);
    const first = await lastState(page);
    const question = await accessibilityNode(cdp, '#question-status');
    assert.equal(question.live, 'polite');
    assert.equal(question.text, first.contentBlocks[0].text);
    const list = await accessibilityNode(cdp, '#answers');
    assert.deepEqual([list.role, list.name], ['list', '답']);
    assert.deepEqual(
      list.children,
      first.contentBlocks.slice(1).map((b) => ({role: 'listitem', text: b.text})),
    );

    let message = '';
    await answerByKey(page, async (text) => {
      message = text;
      const toast = await accessibilityNode(cdp, '#toast');
      assert.deepEqual([toast.role, toast.live, toast.text], ['status', 'polite', text]);
    });
    const second = await lastState(page);
    const announced = await page.evaluate(() => window.__announced.filter(([, text]) => text));
    assert.deepEqual(announced, [
      ['question-status', first.contentBlocks[0].text],
      ['toast', message],
      ['question-status', second.contentBlocks[0].text],
    ]);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('describes a dialog with its score line, under its heading in Korean', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await startGame(page);
    await finishLevel(page);
    const dialog = await accessibilityNode(await context.newCDPSession(page), '#modal');
    assert.equal(dialog.role, 'dialog');
    assert.equal(dialog.name, '단계를 마쳤습니다');
    assert.match(dialog.description, /계속 진행할 수 있습니다\.\s*이번 단계 점수 [0-5] \/ 5$/);
    // Its heading in Korean, read as Korean, though the state object names it "ROUND CLEAR".
    assert.equal((await lastState(page)).modalKicker, 'ROUND CLEAR');
    assert.equal(await page.locator('#modal-kicker').innerText(), '단계 완료');
    assert.equal(await page.getAttribute('#modal-kicker', 'lang'), null);
    await context.close();
    assert.deepEqual(errors, []);
  });
});

describe('a whole game', () => {
  it('passes axe-core in every screen at 100 % and 200 %, and reports the finished game', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    const cdp = await context.newCDPSession(page);
    const axeAt = async (screen, {whileState} = {}) => {
      for (const zoom of [1, 2]) {
        await setZoom(cdp, 1440, 900, zoom);
        await page.waitForFunction(
          (w) => window.__breloCanvasMetrics.viewportWidth === w,
          1440 / zoom,
        );
        const violations = await axeViolations(page);
        if (whileState && !whileState(await lastState(page))) return false;
        assert.deepEqual(violations, [], `${screen} at ${zoom * 100} %`);
      }
      await setZoom(cdp, 1440, 900, 1);
      return true;
    };

    await axeAt('menu');
    await page.locator('#canvas').focus();
    await page.keyboard.press('i');
    await waitForState(page, (s) => s.modalKicker === 'GUIDE');
    await axeAt('guide');
    await page.click('#modal-primary');
    await waitForState(page, (s) => s.menuVisible);
    await startGame(page);
    await axeAt('question');

    // The right and the wrong message each last one second: each is checked at the first
    // showing that lasts through both runs.
    const messages = new Map([
      ['맞았습니다.', false],
      ['글자 그대로의 뜻이 아니라 속뜻을 찾아 보세요.', false],
    ]);
    let levelChecked = false;
    for (let level = 1; level <= 20; level += 1) {
      for (let q = 0; q < 5; q += 1) {
        // Answers spread over the four buttons, so that both messages come up.
        for (let k = 0; k < (level + q) % 4; k += 1) await page.keyboard.press('ArrowDown');
        await answerByKey(page, async (text) => {
          if (messages.get(text) === false) {
            messages.set(
              text,
              await axeAt(`message "${text}"`, {whileState: (s) => s.toastText === text}),
            );
            await setZoom(cdp, 1440, 900, 1);
          }
        });
      }
      await waitForState(page, (s) => s.modalVisible);
      if (level < 20) {
        if (!levelChecked) levelChecked = await axeAt('level complete');
        await page.click('#modal-primary');
        await waitForState(page, (s) => s.hudVisible);
      }
    }
    assert.deepEqual([...messages.values()], [true, true], 'both messages were checked');
    await waitForState(page, (s) => s.modalKicker === 'COMPLETE');
    await axeAt('game complete');
    const [, right, total] = (await lastState(page)).modalLines[0].match(/(\d+) \/ (\d+)/);
    assert.equal(total, '100');

    // Back in the menu the report opens in a tab of its own, with this game in it.
    await page.click('#modal-primary');
    await waitForState(page, (s) => s.menuVisible);
    const [tab] = await Promise.all([context.waitForEvent('page'), page.click('#report-button')]);
    await tab.waitForLoadState();
    assert.match(tab.url(), /^blob:/);
    assert.equal(await tab.getAttribute('html', 'lang'), 'ko');
    const text = await tab.locator('body').innerText();
    // The latest session's row: finished, with this game's right answers out of 100.
    assert.match(text, new RegExp(`끝까지 함\\s+${right} / 100\\s`), text);
    assert.ok(text.includes('sorvel_58_proverb_meaning_sessions.csv'), text);
    assert.match(await page.locator('#menu-status').innerText(), /새 탭/);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('says plainly that there is no record yet when asked for the report first', async () => {
    const context = await browser.newContext();
    const {page, errors} = await openGame(context, server.url);
    await page.evaluate(() => {
      window.__opened = 0;
      window.open = () => {
        window.__opened += 1;
        return null;
      };
    });
    await page.click('#report-button');
    await waitForMenuStatus(
      page,
      '아직 기록이 없습니다. 게임을 한 번 하고 나면 기록을 볼 수 있습니다.',
    );
    assert.equal(await page.evaluate(() => window.__opened), 0, 'no empty report opens');
    await context.close();
    assert.deepEqual(errors, []);
  });
});
