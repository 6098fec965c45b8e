// Reading aloud: the game's voice over the Web Speech API, and the top bar's buttons of the
// carer's settings.
'use strict';

(function (page) {
  const {$, hud, listenButton, stopButton} = page;
  Object.assign(page, {showHudButtons, showListen});

  // ---- Reading aloud -----------------------------------------------------------------------

  // The game's voice (platform/web/web_speech_voice.cpp) over the Web Speech API, offered under
  // the window property game-config.js names (speechGlobal). Chrome's list of voices starts empty
  // and fills later, so the Korean voice is looked for again on every "voiceschanged"; the game
  // asks available() as it draws, and the page's "듣기" shows or hides at once. Nothing here
  // waits: the browser speaks on its own time.
  const SPEECH_LANG = 'ko-KR';
  const SPEECH_RATE = 0.9; // a little slower than the voice's own pace, as a counsellor reads
  const synth = window.speechSynthesis || null;
  let koreanVoice = null;

  // Local voices first (they need no network), then ko-KR before another Korean tag. Tags come
  // as "ko-KR" or, on Android, "ko_KR"; "kok" (Konkani) is not Korean.
  function koreanRank(voice) {
    const lang = String(voice.lang || '')
      .replace('_', '-')
      .toLowerCase();
    if (!/^ko(-|$)/.test(lang)) return 0;
    return 1 + (lang === 'ko-kr' ? 1 : 0) + (voice.localService ? 2 : 0);
  }
  function findKoreanVoice() {
    let voices = [];
    try {
      voices = synth ? synth.getVoices() : [];
    } catch (e) {
      voices = [];
    }
    let best = null;
    let bestRank = 0;
    for (const voice of voices) {
      const rank = koreanRank(voice);
      if (rank > bestRank) [best, bestRank] = [voice, rank];
    }
    return best;
  }

  // A later speak() or stop() wins over a speak() whose turn has not come yet.
  let speechTurn = 0;
  // A text handed over whose turn has not come yet.
  let speechWaiting = false;
  function stopSpeaking() {
    speechTurn += 1;
    speechWaiting = false;
    try {
      if (synth) synth.cancel();
    } catch (e) {
      // A browser that cannot cancel has nothing to cancel.
    }
  }
  // Each sentence of the text (the game ends the question and each answer with one) is an
  // utterance of its own, said one after the other: no utterance long enough for a browser to
  // cut it off partway, as Chrome has done to long texts of its network voices.
  function startSpeaking(text) {
    const voice = koreanVoice;
    if (!voice) return;
    // Chrome can stay paused after the page was out of sight.
    if (synth.paused) synth.resume();
    for (const sentence of String(text)
      .replace(/([.?!])\s+/g, '$1\n')
      .split('\n')) {
      if (!sentence.trim()) continue;
      const utterance = new window.SpeechSynthesisUtterance(sentence.trim());
      utterance.voice = voice;
      utterance.lang = SPEECH_LANG;
      utterance.rate = SPEECH_RATE;
      synth.speak(utterance);
    }
  }

  window[page.config.speechGlobal] = {
    available: () => koreanVoice !== null,
    // Why there is nothing to listen to, for the carer's settings; empty when there is.
    unavailableReason() {
      if (koreanVoice) return '';
      if (!synth || !window.SpeechSynthesisUtterance) {
        return '이 브라우저는 글을 소리 내어 읽어 주지 못합니다.';
      }
      return '이 브라우저에서 쓸 수 있는 한국어 음성이 없습니다.';
    },
    // What was being said stops at once; the new text starts after this call has returned, so
    // that a frame of the game never waits on the browser's speech (and Chrome, which can drop
    // an utterance given in the same task as a cancel, hears it in the next).
    speak(text) {
      if (!koreanVoice) return;
      stopSpeaking();
      const turn = speechTurn;
      speechWaiting = true;
      setTimeout(() => {
        if (turn !== speechTurn) return;
        speechWaiting = false;
        try {
          startSpeaking(text);
        } catch (e) {
          // A voice that fails says nothing; the game goes on.
        }
      }, 0);
    },
    stop: stopSpeaking,
    // Whether the last text is still being said, or waits to be.
    speaking() {
      try {
        return koreanVoice !== null && (speechWaiting || Boolean(synth && synth.speaking));
      } catch (e) {
        return false;
      }
    },
  };

  // The top bar's buttons of the carer's settings: their group takes no room (no gap in the
  // bar) while neither shows.
  function showHudButtons() {
    $('hud-buttons').hidden = listenButton.hidden && stopButton.hidden;
    hud.classList.toggle('listening', !listenButton.hidden);
  }
  function showListen() {
    listenButton.hidden = !page.listenLabel || !koreanVoice;
    listenButton.textContent = page.listenLabel;
    showHudButtons();
  }
  function voicesChanged() {
    const had = koreanVoice !== null;
    koreanVoice = findKoreanVoice();
    if (had && !koreanVoice) stopSpeaking();
    showListen();
    page.showVoiceNote();
    page.layout();
  }
  if (synth) {
    if (typeof synth.addEventListener === 'function') {
      synth.addEventListener('voiceschanged', voicesChanged);
    } else {
      synth.onvoiceschanged = voicesChanged;
    }
    koreanVoice = findKoreanVoice();
  }
  // Safari on iPhones and iPads speaks only once a page has spoken within a press of the
  // player's, and the game's texts come later, from its frame. The player's first press (with
  // a Korean voice to speak) therefore says an empty, silent utterance, which lets the rest in.
  let speechUnlocked = false;
  function unlockSpeech(e) {
    if (speechUnlocked || !e.isTrusted || !koreanVoice) return;
    speechUnlocked = true;
    try {
      const silent = new window.SpeechSynthesisUtterance('');
      silent.volume = 0;
      synth.speak(silent);
    } catch (error) {
      // Nothing to unlock.
    }
  }
  for (const type of ['click', 'keydown', 'touchend']) {
    window.addEventListener(type, unlockSpeech, {capture: true, passive: true});
  }
  // The voice stops with the page: nothing goes on being read after the player has left.
  window.addEventListener('pagehide', stopSpeaking);
})(window.__breloPage);
