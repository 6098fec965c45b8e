// The caregiver's report opened from the page equals the one karubin-report writes on the desktop
// for the same session and answer logs, byte for byte, but for the moment each was made.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, openGame, repoRoot, startServer} from './harness.mjs';

const FIXTURES = path.join(repoRoot, 'tests/report/data/with_answers');
const SESSIONS = path.join(FIXTURES, 'sorvel_58_proverb_meaning_sessions.csv');
const ANSWERS = path.join(FIXTURES, 'sorvel_58_proverb_meaning_answers.csv');
// The native build's karubin-report (KARUBIN_REPORT names another build's).
const REPORT_COMMAND = process.env.KARUBIN_REPORT || path.join(repoRoot, 'build/karubin-report');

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

// The rows of a log file without its header line; the page's records add their own header.
const rowsOf = (text) => text.slice(text.indexOf('\n') + 1);

// The footer names the moment the report was made, which no two runs share. It is the only part
// masked: both name the log "sorvel_58_proverb_meaning_sessions.csv" (the desktop its file's
// name, the page the name of the file it offers for download), so the name is compared as it is.
const MOMENT = / · 만든 때: (\d{4}-\d\d-\d\d) (\d\d:\d\d)<\/p>/g;
function withoutMoment(html) {
  assert.equal((html.match(MOMENT) || []).length, 1, 'the footer names the moment once');
  return html.replace(MOMENT, ' · 만든 때: (masked)</p>');
}

// The moment in the footer, in milliseconds of the clock's own time zone.
function momentOf(html) {
  const [, date, time] = new RegExp(MOMENT.source).exec(html);
  return Date.parse(`${date}T${time}:00Z`);
}

describe('the report opened from the page', () => {
  it('is the desktop report of the same logs, byte for byte', async () => {
    const sessions = readFileSync(SESSIONS, 'utf8');
    const answers = readFileSync(ANSWERS, 'utf8');

    const context = await browser.newContext();
    const first = await openGame(context, server.url);
    // Stored by the page's own records, as a played game stores its rows.
    await first.page.evaluate(
      ([s, a]) => {
        window.__breloSessionLog.add(s);
        window.__breloAnswerLog.add(a);
      },
      [rowsOf(sessions), rowsOf(answers)],
    );
    await first.page.waitForFunction(
      () => window.__breloSessionLog.unsaved === 0 && window.__breloAnswerLog.pending === 0,
    );
    await first.page.close();

    // A later page reads them back from storage alone, and holds exactly the fixtures' bytes.
    const {page, errors} = await openGame(context, server.url);
    const held = await page.evaluate(async () => {
      await window.__breloAnswerLog.load();
      return [window.__breloSessionLog.text(), window.__breloAnswerLog.text()];
    });
    assert.ok(held[0] === sessions, 'the stored session log is the fixture');
    assert.ok(held[1] === answers, 'the stored answer log is the fixture');

    const [tab] = await Promise.all([context.waitForEvent('page'), page.click('#report-button')]);
    await tab.waitForLoadState();
    // The bytes the page handed the tab (read by the page that made its address), not the
    // document as the browser rebuilt it.
    const bytes = await page.evaluate(
      async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())),
      tab.url(),
    );
    const webBytes = Buffer.from(bytes);
    await context.close();
    assert.deepEqual(errors, []);

    const dir = mkdtempSync(path.join(tmpdir(), 'karubin-report-'));
    try {
      const out = path.join(dir, 'report.html');
      // The answer log is found beside the session log, as the page's is beside its record.
      execFileSync(REPORT_COMMAND, ['-o', out, SESSIONS], {stdio: ['ignore', 'pipe', 'pipe']});
      const desktopBytes = readFileSync(out);
      // Compared as text once each is known to be well-formed UTF-8 (its text encodes back to
      // its bytes), so that the text compared is the bytes.
      const [webHtml, desktopHtml] = [webBytes, desktopBytes].map((b) => b.toString('utf8'));
      assert.ok(Buffer.from(webHtml).equals(webBytes), "the page's report is UTF-8");
      assert.ok(Buffer.from(desktopHtml).equals(desktopBytes), 'the desktop report is UTF-8');
      assert.ok(
        withoutMoment(webHtml) === withoutMoment(desktopHtml),
        'the page and the desktop differ:\n' + firstDifference(webHtml, desktopHtml),
      );
      // Both read the local clock (the browser's time zone is this process's): the page's report,
      // made first, names the same minute or one shortly before.
      const early = momentOf(desktopHtml) - momentOf(webHtml);
      assert.ok(
        early >= 0 && early <= 10 * 60000,
        `page ${momentOf(webHtml)}, desktop ${momentOf(desktopHtml)}`,
      );
    } finally {
      rmSync(dir, {recursive: true, force: true});
    }
  });
});

// Where two texts part, with some context, for the failure message.
function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i += 1;
  const from = Math.max(0, i - 120);
  return (
    `at ${i}:\n page:    ${JSON.stringify(a.slice(from, i + 120))}\n desktop: ` +
    JSON.stringify(b.slice(from, i + 120))
  );
}
