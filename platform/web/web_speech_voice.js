// The page side of web_speech_voice.cpp, linked into the module with --js-library: calls into
// the page's voice, the window property its game's game-config.js names (speechGlobal). The page
// speaks asynchronously, so each call returns at once; every function catches the page's
// exceptions.
mergeInto(LibraryManager.library, {
  // The page's voice; undefined on a page without one.
  $pageSpeech: function () {
    const config = window.__breloGameConfig;
    return config ? window[config.speechGlobal] : undefined;
  },

  page_speech_available__deps: ['$pageSpeech'],
  page_speech_available: function () {
    try {
      const speech = pageSpeech();
      return speech && speech.available() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  // The page's reason as a malloc'd UTF-8 copy the caller frees; null when the page has none.
  page_speech_unavailable_reason__deps: ['$pageSpeech', '$stringToNewUTF8'],
  page_speech_unavailable_reason: function () {
    let text;
    try {
      const speech = pageSpeech();
      text = speech && speech.unavailableReason ? speech.unavailableReason() : null;
    } catch (e) {
      return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
  },

  page_speech_speak__deps: ['$pageSpeech'],
  page_speech_speak: function (text) {
    try {
      const speech = pageSpeech();
      if (speech) speech.speak(UTF8ToString(text));
    } catch (e) {}
  },

  page_speech_speaking__deps: ['$pageSpeech'],
  page_speech_speaking: function () {
    try {
      const speech = pageSpeech();
      return speech && speech.speaking && speech.speaking() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  page_speech_stop__deps: ['$pageSpeech'],
  page_speech_stop: function () {
    try {
      const speech = pageSpeech();
      if (speech) speech.stop();
    } catch (e) {}
  },
});
