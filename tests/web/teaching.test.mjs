// The page with a carer's teaching settings on: a longer message comes with its place over the
// question board (toastBox) and the "다음" button's text as a block after the answers'. At
// 100 % and 200 % the toast covers no answer and not "다음", and shows its whole text.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {
  lastState,
  launchBrowser,
  openGame,
  startGame,
  startServer,
  zoomedViewport,
} from './harness.mjs';
import {taughtState} from './teaching_state.mjs';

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

describe('a longer message over the board', () => {
  for (const zoom of [1, 2]) {
    it(`at ${zoom * 100} % covers no answer and not 다음, and shows its whole text`, async () => {
      const context = await browser.newContext(zoomedViewport(1440, 900, zoom));
      const {page, errors} = await openGame(context, server.url);
      await startGame(page);
      const taught = taughtState(await lastState(page));
      await page.evaluate((text) => window.__breloGameUi.setState(text), JSON.stringify(taught));
      await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
      const seen = await page.evaluate(() => {
        const box = (e) => {
          const r = e.getBoundingClientRect();
          return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
        };
        const toast = document.getElementById('toast');
        const blocks = [...document.querySelectorAll('#blocks .block')];
        return {
          toast: box(toast),
          fits: toast.scrollHeight <= toast.clientHeight && toast.scrollWidth <= toast.clientWidth,
          fontSize: parseFloat(getComputedStyle(toast).fontSize),
          lines: toast.innerText.split('\n').length,
          prompt: getComputedStyle(blocks[0]).visibility,
          answers: blocks.slice(1, -1).map(box),
          next: box(blocks[blocks.length - 1]),
          listed: document.getElementById('answers').getAttribute('aria-owns'),
        };
      });
      const apart = (a, b) =>
        a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      assert.equal(seen.answers.length, 4);
      seen.answers.forEach((answer, k) => assert.ok(apart(seen.toast, answer), `answer ${k + 1}`));
      assert.ok(apart(seen.toast, seen.next), 'the toast lies over 다음');
      assert.ok(seen.fits, 'the whole message shows');
      assert.ok(seen.lines >= 2, 'the message keeps its line break');
      // Type a person can read at that zoom: at least 14 device pixels.
      assert.ok(seen.fontSize * zoom >= 14, `font ${seen.fontSize}px at ${zoom * 100} %`);
      assert.equal(seen.prompt, 'hidden', "the message takes the question's place");
      assert.equal(seen.listed, 'answer-1 answer-2 answer-3 answer-4', '다음 is no answer');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
