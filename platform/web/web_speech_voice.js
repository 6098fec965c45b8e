// The page side of web_speech_voice.cpp, linked into the module with --js-library: calls into
// window.karubinSpeech. The page speaks asynchronously, so each call returns at once; every
// function catches the page's exceptions.
mergeInto(LibraryManager.library, {
  page_speech_available: function () {
    try {
      const speech = window.karubinSpeech;
      return speech && speech.available() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  // The page's reason as a malloc'd UTF-8 copy the caller frees; null when the page has none.
  page_speech_unavailable_reason__deps: ['$stringToNewUTF8'],
  page_speech_unavailable_reason: function () {
    let text;
    try {
      const speech = window.karubinSpeech;
      text = speech && speech.unavailableReason ? speech.unavailableReason() : null;
    } catch (e) {
      return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
  },

  page_speech_speak: function (text) {
    try {
      const speech = window.karubinSpeech;
      if (speech) speech.speak(UTF8ToString(text));
    } catch (e) {}
  },

  page_speech_speaking: function () {
    try {
      const speech = window.karubinSpeech;
      return speech && speech.speaking && speech.speaking() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  page_speech_stop: function () {
    try {
      const speech = window.karubinSpeech;
      if (speech) speech.stop();
    } catch (e) {}
  },
});
