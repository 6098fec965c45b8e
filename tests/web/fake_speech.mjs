// A fake speechSynthesis for the browser tests and screenshots, installed by an init script
// before the page's own scripts, and the voices it can offer.

// Runs in the page before its scripts. The fake keeps every call in window.__speech.log, what it
// would be saying now in window.__speech.queue (an utterance stays there until cancelled, or
// until window.__speech.finish() says everything was said), the silent utterances that unlock
// speech in window.__speech.unlocks (with the event they came in),
// and changes its voices with window.__speech.setVoices, which fires "voiceschanged" as Chrome
// does when its list fills. `voices` null: a browser without the Web Speech API.
export function installFakeSpeech(voices) {
  if (voices === null) {
    delete window.speechSynthesis;
    delete window.SpeechSynthesisUtterance;
    Object.defineProperty(window, 'speechSynthesis', {value: undefined, configurable: true});
    return;
  }
  const listeners = new Set();
  let list = voices;
  const log = [];
  const queue = [];
  const unlocks = [];
  const synth = {
    paused: false,
    get speaking() {
      return queue.length > 0;
    },
    getVoices: () => list.slice(),
    speak(utterance) {
      // The silent utterance a page says within a press of the player's, so that Safari lets
      // later ones in, is counted apart from what is said.
      if (utterance.text === '') {
        unlocks.push({volume: utterance.volume, event: window.event ? window.event.type : null});
        return;
      }
      const said = {
        text: utterance.text,
        lang: utterance.lang,
        rate: utterance.rate,
        voice: utterance.voice ? utterance.voice.name : null,
      };
      log.push({call: 'speak', ...said});
      queue.push(said);
    },
    cancel() {
      log.push({call: 'cancel'});
      queue.length = 0;
    },
    pause() {},
    resume() {},
    addEventListener(type, listener) {
      if (type === 'voiceschanged') listeners.add(listener);
    },
    removeEventListener(type, listener) {
      listeners.delete(listener);
    },
  };
  window.__speech = {
    log,
    queue,
    unlocks,
    setVoices(next) {
      list = next;
      for (const listener of listeners) listener(new Event('voiceschanged'));
    },
    spoken: () => log.filter((entry) => entry.call === 'speak').map((entry) => entry.text),
    // The voice has said everything it was given.
    finish() {
      queue.length = 0;
    },
  };
  Object.defineProperty(window, 'speechSynthesis', {value: synth, configurable: true});
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
      this.lang = '';
      this.voice = null;
      this.rate = 1;
      this.volume = 1;
    }
  };
}

// A voice as the browser lists it; localService false is one that reads over the network.
export const voice = (name, lang, localService = true) => ({
  name,
  lang,
  localService,
  default: false,
  voiceURI: name,
});
export const ENGLISH = voice('Samantha', 'en-US');
export const KOREAN = voice('Heami', 'ko-KR');
