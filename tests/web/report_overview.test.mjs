// The centre overview and one player's report, as karubin-report writes them for a log folder with
// a players list, pass axe-core at the window's width and at half of it (200 % zoom).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, it} from 'node:test';

import {axeViolations, launchBrowser, repoRoot} from './harness.mjs';

const FIXTURE = path.join(repoRoot, 'tests/report/data/players');
// The native build's karubin-report (KARUBIN_REPORT names another build's).
const REPORT_COMMAND = process.env.KARUBIN_REPORT || path.join(repoRoot, 'build/karubin-report');

let browser;
let dir;

before(async () => {
  browser = await launchBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'karubin-overview-'));
});

after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, {recursive: true, force: true});
});

describe('the report of a log folder with a players list', () => {
  for (const [name, args] of [
    ['the overview', []],
    ["one player's report", ['--player', 'p0001']],
  ]) {
    it(`passes axe-core: ${name}`, async () => {
      const out = path.join(dir, `${args.length ? 'player' : 'overview'}.html`);
      execFileSync(REPORT_COMMAND, ['-o', out, ...args, FIXTURE], {
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      // The page lets nothing load, axe's script included: the check goes round its policy.
      const context = await browser.newContext({bypassCSP: true});
      const page = await context.newPage();
      await page.goto(pathToFileURL(out).href);
      for (const width of [1440, 720]) {
        await page.setViewportSize({width, height: 900});
        assert.deepEqual(await axeViolations(page), [], `at ${width} px`);
      }
      await context.close();
    });
  }
});
