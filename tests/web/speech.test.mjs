// Reading aloud in the browser build, against a fake speechSynthesis installed before the page's
// scripts: which voice the page takes, voices that arrive late or never, what is spoken for a
// question and when it stops, the "듣기" control and its key, and today's state objects while
// the setting is off.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { ENGLISH, installFakeSpeech, KOREAN, voice } from './fake_speech.mjs';
import { launchBrowser, openGame, startServer } from './harness.mjs';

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
  return page.evaluate((t) => window.__speech.log.find((e) => e.call === 'speak' && e.text === t),
                       text);
}

describe('the page\'s voice', () => {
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
      const found = await page.evaluate(({voices, said}) => {
        window.__speech.setVoices(voices);
        window.karubinSpeech.speak(said);
        return {available: window.karubinSpeech.available(),
                reason: window.karubinSpeech.unavailableReason()};
      }, {voices, said: `case ${k}`});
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
        assert.deepEqual(said.map((s) => s.text), ['check'], label);
      } else {
        assert.deepEqual(said.map((s) => [s.text, s.voice]), [[`case ${k}`, chosen], ['check', 'Heami']],
                         label);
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
    await page.evaluate(() => window.karubinSpeech.speak('속담입니다. 1번, 첫째?  2번, 1.5배!\n\n끝'));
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

  it('says one silent utterance within the player\'s first press once there is a Korean voice', async () => {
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
      return {available: window.karubinSpeech.available(),
              reason: window.karubinSpeech.unavailableReason()};
    });
    assert.deepEqual(found, {available: false, reason: '이 브라우저는 글을 소리 내어 읽어 주지 못합니다.'});
    await context.close();
    assert.deepEqual(errors, []);
  });
});
