// Reading aloud in the browser build, against a fake speechSynthesis installed before the page's
// scripts: which voice the page takes, voices that arrive late or never, what is spoken for a
// question and when it stops, the "듣기" control and its key, and today's state objects while
// the setting is off.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {ENGLISH, installFakeSpeech, KOREAN, voice} from './fake_speech.mjs';
import {
  applySettings,
  axeViolations,
  lastState,
  launchBrowser,
  openGame,
  sentStates,
  setZoom,
  startGame,
  startServer,
  waitForGameFrames,
  waitForState,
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

// A game page whose browser offers `voices` from the start (none: Chrome before its list fills).
async function openWithVoices(voices) {
  const context = await browser.newContext();
  await context.addInitScript(installFakeSpeech, voices);
  const opened = await openGame(context, server.url);
  return {context, ...opened};
}

// Waits until the fake has been asked to say `text` and returns that call.
async function spokenLine(page, text) {
  await page.waitForFunction((t) => window.__speech.spoken().includes(t), text);
  return page.evaluate(
    (t) => window.__speech.log.find((e) => e.call === 'speak' && e.text === t),
    text,
  );
}

describe("the page's voice", () => {
  it('takes a local Korean voice first, by its language tag, and speaks calmly in ko-KR', async () => {
    const {page, context, errors} = await openWithVoices([]);
    const cases = [
      {voices: [ENGLISH], chosen: null},
      {voices: [voice('Konkani', 'kok-IN'), voice('Korean-ish', 'kor')], chosen: null},
      {voices: [ENGLISH, KOREAN], chosen: 'Heami'},
      {voices: [voice('Google 한국의', 'ko-KR', false), KOREAN], chosen: 'Heami'},
      {voices: [voice('Android', 'ko_KR')], chosen: 'Android'},
      {voices: [voice('Remote', 'ko-KR', false), voice('Plain', 'ko')], chosen: 'Plain'},
      {voices: [voice('Plain', 'ko'), voice('Seoul', 'KO-kr')], chosen: 'Seoul'},
      {voices: [voice('Remote', 'ko-KR', false)], chosen: 'Remote'},
      {voices: [KOREAN, voice('Second', 'ko-KR')], chosen: 'Heami'},
    ];
    for (const [k, {voices, chosen}] of cases.entries()) {
      const label = voices.map((v) => v.lang).join(', ');
      const found = await page.evaluate(
        ({voices, said}) => {
          window.__speech.setVoices(voices);
          window.karubinSpeech.speak(said);
          return {
            available: window.karubinSpeech.available(),
            reason: window.karubinSpeech.unavailableReason(),
          };
        },
        {voices, said: `case ${k}`},
      );
      assert.equal(found.available, chosen !== null, label);
      assert.equal(found.reason === '', chosen !== null, label);
      // A Korean voice afterwards speaks the next line; anything a voiceless speak had queued
      // would have been said before it.
      await page.evaluate((v) => {
        window.__speech.setVoices([v]);
        window.karubinSpeech.speak('check');
      }, KOREAN);
      await spokenLine(page, 'check');
      const said = await page.evaluate(() => {
        const spoken = window.__speech.log.filter((e) => e.call === 'speak');
        window.__speech.log.length = 0;
        return spoken;
      });
      if (chosen === null) {
        assert.deepEqual(
          said.map((s) => s.text),
          ['check'],
          label,
        );
      } else {
        assert.deepEqual(
          said.map((s) => [s.text, s.voice]),
          [
            [`case ${k}`, chosen],
            ['check', 'Heami'],
          ],
          label,
        );
      }
      for (const s of said) {
        assert.equal(s.lang, 'ko-KR');
        assert.ok(s.rate < 1 && s.rate >= 0.7, `rate ${s.rate}`);
      }
    }
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('says each sentence in turn, stops what it was saying, and lets a later call win', async () => {
    const {page, context, errors} = await openWithVoices([KOREAN]);
    const queue = () => page.evaluate(() => window.__speech.queue.map((s) => s.text));

    // Sentence by sentence, a line break ending one too; 1.5 is no sentence's end.
    await page.evaluate(() =>
      window.karubinSpeech.speak('속담입니다. 1번, 첫째?  2번, 1.5배!\n\n끝'),
    );
    await spokenLine(page, '끝');
    assert.deepEqual(await queue(), ['속담입니다.', '1번, 첫째?', '2번, 1.5배!', '끝']);

    // A new text replaces the old at once, before its own lines are given to the browser.
    const cancelledAtOnce = await page.evaluate(() => {
      window.karubinSpeech.speak('새 문제');
      return window.__speech.queue.length === 0;
    });
    assert.ok(cancelledAtOnce);
    await spokenLine(page, '새 문제');
    assert.deepEqual(await queue(), ['새 문제']);

    // Two calls in one frame: only the later is said. A stop after a speak: nothing is.
    await page.evaluate(() => {
      window.karubinSpeech.speak('먼저');
      window.karubinSpeech.speak('나중');
      window.karubinSpeech.speak('멈출 말');
      window.karubinSpeech.stop();
    });
    assert.deepEqual(await queue(), []);
    await page.evaluate(() => window.karubinSpeech.speak('끝'));
    await spokenLine(page, '끝');
    const spoken = await page.evaluate(() => window.__speech.spoken());
    for (const never of ['먼저', '나중', '멈출 말']) assert.ok(!spoken.includes(never), never);

    // The voice goes with the page.
    await page.evaluate(() => window.karubinSpeech.speak('떠나기 전'));
    await spokenLine(page, '떠나기 전');
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
    assert.deepEqual(await queue(), []);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it("says one silent utterance within the player's first press once there is a Korean voice", async () => {
    const {page, context, errors} = await openWithVoices([ENGLISH]);
    const unlocks = () => page.evaluate(() => window.__speech.unlocks);
    await page.keyboard.press('Shift');
    assert.deepEqual(await unlocks(), [], 'nothing to unlock without a Korean voice');
    await page.evaluate((voices) => window.__speech.setVoices(voices), [ENGLISH, KOREAN]);
    await page.evaluate(() => window.karubinSpeech.speak('프레임에서'));
    await spokenLine(page, '프레임에서');
    assert.deepEqual(await unlocks(), [], 'a call from the game is no press');
    await page.keyboard.press('Shift');
    await page.mouse.click(5, 5);
    assert.deepEqual(await unlocks(), [{volume: 0, event: 'keydown'}]);
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('has no voice and says why in a browser without speech, and the game plays on', async () => {
    const {page, context, errors} = await openWithVoices(null);
    const found = await page.evaluate(() => {
      window.karubinSpeech.speak('아무 말');
      window.karubinSpeech.stop();
      return {
        available: window.karubinSpeech.available(),
        reason: window.karubinSpeech.unavailableReason(),
      };
    });
    assert.deepEqual(found, {
      available: false,
      reason: '이 브라우저는 글을 소리 내어 읽어 주지 못합니다.',
    });
    await context.close();
    assert.deepEqual(errors, []);
  });
});

const TODAYS_KEYS = [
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

// What the game reads: each piece of the screen one sentence, its blanks made single spaces.
const sentence = (text) => {
  const plain = text.replace(/\s+/g, ' ').trim();
  return /[.?!]$/.test(plain) ? plain : plain + '.';
};
// The question on screen as the voice should say it: the prompt, then each answer with its number.
function questionReading(state) {
  const [prompt, ...answers] = state.contentBlocks.map((block) => block.text);
  return [sentence(prompt), ...answers.map((answer, k) => sentence(`${k + 1}번, ${answer}`))];
}

const queueTexts = (page) => page.evaluate(() => window.__speech.queue.map((s) => s.text));
const clearLog = (page) =>
  page.evaluate(() => {
    window.__speech.log.length = 0;
  });
// Waits until the voice is saying exactly `lines` (a later call may still be on its way).
async function waitForQueue(page, lines) {
  await page.waitForFunction(
    (want) => JSON.stringify(window.__speech.queue.map((s) => s.text)) === JSON.stringify(want),
    lines,
  );
}
// Waits until the voice has been asked to say exactly `lines` since the log was last cleared.
// Reading the same question again leaves the queue as it was, so only the log shows a new reading.
async function waitForSaid(page, lines) {
  await page.waitForFunction(
    (want) => JSON.stringify(window.__speech.spoken()) === JSON.stringify(want),
    lines,
  );
}

describe('reading a question aloud', () => {
  it('offers 듣기 once a Korean voice arrives, reads the question again on each press, and stops on answering', async () => {
    const {page, context, errors} = await openWithVoices([]);
    await applySettings(page, 'read_aloud = request\nstop_button = on\n');
    await startGame(page);
    await waitForState(page, (s) => s.stopLabel !== undefined);
    assert.ok(!('listenLabel' in (await lastState(page))), 'no Korean voice yet');
    assert.ok(await page.locator('#listen-button').isHidden());

    // Chrome's list fills: the game offers the control without anything pressed.
    await page.evaluate((voices) => window.__speech.setVoices(voices), [ENGLISH, KOREAN]);
    await waitForState(page, (s) => s.listenLabel === '듣기');
    await page.locator('#listen-button').waitFor({state: 'visible'});
    assert.equal(await page.locator('#listen-button').innerText(), '듣기');
    assert.deepEqual(Object.keys(await lastState(page)), [
      ...TODAYS_KEYS,
      'stopLabel',
      'listenLabel',
    ]);
    const reading = questionReading(await lastState(page));
    assert.equal(reading.length, 5);

    // The button, L on the canvas, and L on the button reached from the keyboard: each reads the
    // question from its start, after stopping what was being said.
    const presses = {
      'the button': () => page.click('#listen-button'),
      'L on the canvas': async () => {
        await page.locator('#canvas').focus();
        await page.keyboard.press('l');
      },
      'L on the button': async () => {
        await page.locator('#listen-button').focus();
        await page.keyboard.press('l');
      },
    };
    for (const [how, press] of Object.entries(presses)) {
      await clearLog(page);
      await press();
      await waitForSaid(page, reading);
      await waitForQueue(page, reading);
      const log = await page.evaluate(() => window.__speech.log);
      assert.equal(log[0].call, 'cancel', how);
      assert.deepEqual(
        log.slice(1).map((e) => e.text),
        reading,
        how,
      );
    }

    // Legible and clean for axe-core at 100 % and 200 %, where the buttons take a row of their
    // own rather than squeeze the instruction.
    const cdp = await context.newCDPSession(page);
    for (const zoom of [1, 2]) {
      await setZoom(cdp, 1440, 900, zoom);
      await page.waitForFunction(
        (w) => window.__breloCanvasMetrics.viewportWidth === w,
        1440 / zoom,
      );
      assert.deepEqual(await axeViolations(page), [], `question with 듣기 at ${zoom * 100} %`);
      const boxes = await page.evaluate(() =>
        Object.fromEntries(
          ['listen-button', 'stop-button', 'hud-center'].map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [
              id,
              {
                left: box.left,
                right: box.right,
                top: box.top,
                bottom: box.bottom,
                width: box.width,
                height: box.height,
              },
            ];
          }),
        ),
      );
      const {'listen-button': listen, 'stop-button': stop, 'hud-center': center} = boxes;
      assert.ok(listen.height >= 56 && listen.height < 80, `one line of 듣기: ${listen.height}`);
      assert.ok(listen.right <= stop.left, '듣기 left of 그만하기');
      assert.ok(center.width >= 180, `the instruction keeps its room: ${center.width}`);
      const apart = listen.top >= center.bottom || listen.left >= center.right;
      assert.ok(apart, 'the button stays off the instruction');
    }
    await setZoom(cdp, 1440, 900, 1);

    // Answering stops the voice; on request, nothing more is said.
    await page.locator('#canvas').focus();
    await clearLog(page);
    await page.click('#listen-button');
    await waitForSaid(page, reading);
    await clearLog(page);
    await page.locator('#canvas').focus();
    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.toastText !== '');
    await waitForState(page, (s) => s.toastText === '' && s.contentBlocks.length === 5);
    assert.deepEqual(await queueTexts(page), []);
    assert.deepEqual(await page.evaluate(() => window.__speech.log.map((e) => e.call)), ['cancel']);

    // The Korean voice goes (a voice uninstalled): so does the control.
    await page.evaluate((voices) => window.__speech.setVoices(voices), [ENGLISH]);
    await waitForState(page, (s) => !('listenLabel' in s));
    assert.ok(await page.locator('#listen-button').isHidden());
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('reads each question as it appears and the message after an answer when set to read by itself', async () => {
    const {page, context, errors} = await openWithVoices([KOREAN]);
    await applySettings(page, 'read_aloud = auto\n');
    await startGame(page);
    const first = await lastState(page);
    await waitForQueue(page, questionReading(first));

    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.toastText !== '');
    const message = (await lastState(page)).toastText
      .split('\n')
      .filter((l) => l.trim())
      .map(sentence);
    await waitForQueue(page, message);
    // The message stays past its own time while the voice reads it (two seconds of the game's
    // frames, the brief time being 1.2), and goes once the voice has said it all.
    await waitForGameFrames(page, 120);
    assert.notEqual((await lastState(page)).toastText, '');
    assert.deepEqual(await queueTexts(page), message);
    await page.evaluate(() => window.__speech.finish());
    // The next question ("문항 2 / 5") is read as it appears.
    await page.waitForFunction((before) => {
      const state = JSON.parse(window.__sent[window.__sent.length - 1].text);
      return state.toastText === '' && state.leftLines[1] !== before;
    }, first.leftLines[1]);
    await waitForQueue(page, questionReading(await lastState(page)));
    await context.close();
    assert.deepEqual(errors, []);
  });

  it('offers nothing without a Korean voice, and the settings dialog says why', async () => {
    for (const [browserKind, voices, reason] of [
      [
        'no Korean voice',
        [ENGLISH, voice('Konkani', 'kok-IN')],
        '이 브라우저에서 쓸 수 있는 한국어 음성이 없습니다.',
      ],
      ['no speech at all', null, '이 브라우저는 글을 소리 내어 읽어 주지 못합니다.'],
    ]) {
      const {page, context, errors} = await openWithVoices(voices);
      await applySettings(page, 'read_aloud = request\n');
      await page.click('#settings-button');
      await page.click('#settings-open');
      const note = page.locator('#setting-read_aloud-voice');
      await note.waitFor({state: 'visible'});
      assert.equal(await note.innerText(), reason, browserKind);
      assert.match(
        await page.locator('fieldset[data-key="read_aloud"]').getAttribute('aria-describedby'),
        /setting-read_aloud-voice/,
      );
      await page.click('#settings-form .settings-close');

      await startGame(page);
      await page.locator('#canvas').focus();
      await page.keyboard.press('l');
      await page.keyboard.press('Space');
      await waitForState(page, (s) => s.toastText !== '');
      for (const {state} of await sentStates(page)) {
        assert.ok(!('listenLabel' in state), browserKind);
      }
      assert.ok(await page.locator('#listen-button').isHidden(), browserKind);
      if (voices) {
        assert.deepEqual(await page.evaluate(() => window.__speech.spoken()), [], browserKind);
        // A Korean voice arriving while the dialog shows takes the note away.
        await page.keyboard.press('Escape');
        await waitForState(page, (s) => s.menuVisible);
        await page.click('#settings-button');
        await page.click('#settings-open');
        await note.waitFor({state: 'visible'});
        await page.evaluate((v) => window.__speech.setVoices([v]), KOREAN);
        await note.waitFor({state: 'hidden'});
      }
      await context.close();
      assert.deepEqual(errors, [], browserKind);
    }
  });

  it("keeps today's state objects and says nothing while the setting is off", async () => {
    const {page, context, errors} = await openWithVoices([KOREAN]);
    await applySettings(page, 'read_aloud = off\n');
    await startGame(page);
    await page.keyboard.press('l');
    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.toastText !== '');
    await waitForState(page, (s) => s.toastText === '');
    for (const {state} of await sentStates(page)) assert.deepEqual(Object.keys(state), TODAYS_KEYS);
    assert.deepEqual(await page.evaluate(() => window.__speech.log), []);
    assert.ok(await page.locator('#listen-button').isHidden());
    await context.close();
    assert.deepEqual(errors, []);
  });
});
