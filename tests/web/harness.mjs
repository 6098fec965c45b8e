// Shared set-up of the browser tests: a static server for build-web/ on 127.0.0.1, Debian's
// Chromium through playwright-core, and a page that records what the game sends it.
import {spawn} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
export const webDir = process.env.KARUBIN_WEB_DIR || path.join(repoRoot, 'build-web');

// The game's two record files as a download names them, and the header line each starts with.
export const SESSION_FILE = 'sorvel_58_proverb_meaning_sessions.csv';
export const ANSWER_FILE = 'sorvel_58_proverb_meaning_answers.csv';
export const SESSION_HEADER =
  'game,status,started_at,ended_at,duration_seconds,language,' +
  'levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score\r\n';
export const ANSWER_HEADER =
  'game,player,session_started_at,answered_at,level,question,kind,' +
  'item,chosen,chosen_kind,correct,response_ms\r\n';

export const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

// python3's http.server on a free port; resolves once it listens.
export function startServer(dir = webDir) {
  return new Promise((resolve, reject) => {
    const server = spawn(
      'python3',
      ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '-d', dir],
      {stdio: ['ignore', 'pipe', 'pipe']},
    );
    let out = '';
    const onData = (chunk) => {
      out += chunk;
      const match = /port (\d+)/.exec(out);
      if (match) {
        server.stdout.off('data', onData);
        resolve({url: `http://127.0.0.1:${match[1]}/`, stop: () => server.kill()});
      }
    };
    server.stdout.on('data', onData);
    server.stderr.resume();
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}: ${out}`)));
  });
}

// Chromium with a fresh profile of its own; every test opens a new context (fresh storage).
export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: CHROMIUM_FLAGS,
    headless: true,
  });
  return {
    browser,
    newContext: (options = {}) =>
      browser.newContext({viewport: {width: 1440, height: 900}, acceptDownloads: true, ...options}),
    close: () => browser.close(),
  };
}

// Runs in the page before its own scripts: keeps every state object the game hands to setState,
// with the game's own number of the frame it was sent in. The game runs at most one frame per
// animation frame and passes over those that come early, so the page's animation frames are no
// measure of the game's time; a loaded machine also merges them.
function recordStates() {
  window.__sent = [];
  Object.defineProperty(window, '__breloGameUi', {
    configurable: true,
    set(ui) {
      const setState = ui.setState.bind(ui);
      ui.setState = (text) => {
        window.__sent.push({frame: window.Module._game_frames_run(), text});
        return setState(text);
      };
      Object.defineProperty(window, '__breloGameUi', {
        value: ui,
        writable: true,
        configurable: true,
      });
    },
  });
}

// A fresh page of the game with its console errors collected.
export async function openGame(context, baseUrl) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.addInitScript(recordStates);
  await page.goto(baseUrl + 'index.html');
  await page.locator('#menu').waitFor({state: 'visible'});
  return {page, errors};
}

// The state objects the game sent so far, parsed.
export async function sentStates(page) {
  const sent = await page.evaluate(() => window.__sent);
  return sent.map((entry) => ({
    frame: entry.frame,
    text: entry.text,
    state: JSON.parse(entry.text),
  }));
}

export async function lastState(page) {
  const states = await sentStates(page);
  return states[states.length - 1].state;
}

// Waits until the game's latest state object satisfies `predicate` (run in the page).
export async function waitForState(page, predicate, timeout = 60000) {
  await page.waitForFunction(
    (source) => {
      const sent = window.__sent;
      if (!sent.length) return false;
      return new Function('s', `return (${source})(s);`)(JSON.parse(sent[sent.length - 1].text));
    },
    predicate.toString(),
    {timeout},
  );
}

// ---- The game's own frames -------------------------------------------------------------------

// How many frames the game has run so far.
export function gameFrames(page) {
  return page.evaluate(() => window.Module._game_frames_run());
}

// Waits until the game has run `count` more frames than it had when called: the game's own
// time, however many animation frames the browser gives it meanwhile.
export async function waitForGameFrames(page, count, timeout = 60000) {
  const from = await gameFrames(page);
  await page.waitForFunction((until) => window.Module._game_frames_run() >= until, from + count, {
    timeout,
    polling: 'raf',
  });
}

// ---- Playing ---------------------------------------------------------------------------------

export async function startGame(page) {
  await page.click('[data-action="start"]');
  await waitForState(page, (s) => s.hudVisible && s.contentBlocks.length === 5);
}

// Answers with the focused button and waits for the next question or screen; `onToast` runs
// while the right/wrong message shows.
export async function answerByKey(page, onToast = async () => {}) {
  const before = (await sentStates(page)).length;
  await page.keyboard.press('Space');
  await waitForState(page, (s) => s.toastText !== '');
  await onToast((await lastState(page)).toastText);
  await waitForState(page, (s) => s.toastText === '');
  return before;
}

export async function finishLevel(page) {
  for (let q = 0; q < 5; q += 1) await answerByKey(page);
  await waitForState(page, (s) => s.modalVisible);
}

// ---- The carer's settings ----------------------------------------------------------------------

// The settings file's text handed to the game, as the page's own settings hand it.
export async function applySettings(page, text) {
  await page.evaluate((settings) => {
    const bytes = new TextEncoder().encode(settings + '\0');
    const at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    Module._game_apply_settings(at);
    Module._free(at);
  }, text);
}

// ---- Zoom ------------------------------------------------------------------------------------

// Browser zoom as the page sees it: a window of width x height device pixels at `zoom` has a
// viewport of width / zoom x height / zoom CSS pixels and that many device pixels per CSS pixel.
export function zoomedViewport(width, height, zoom) {
  return {
    viewport: {width: Math.round(width / zoom), height: Math.round(height / zoom)},
    deviceScaleFactor: zoom,
  };
}

// The same, changed on an open page through the DevTools protocol.
export async function setZoom(cdp, width, height, zoom) {
  const {viewport, deviceScaleFactor} = zoomedViewport(width, height, zoom);
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    ...viewport,
    deviceScaleFactor,
    mobile: false,
  });
}

// ---- Accessibility engine --------------------------------------------------------------------

const AXE_SOURCE = readFileSync(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

// WCAG 2.0, 2.1 and 2.2 at levels A and AA, and the enhanced (7:1) contrast rule of AAA. No rule
// is turned off. Returns the violations, each as "rule: targets".
export async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({content: AXE_SOURCE});
  }
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: {
        type: 'tag',
        values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'],
      },
      rules: {'color-contrast-enhanced': {enabled: true}},
      resultTypes: ['violations'],
    });
    return result.violations.map(
      (v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
    );
  });
  return violations;
}
