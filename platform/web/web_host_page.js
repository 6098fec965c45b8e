// The page side of web_host_page.cpp, linked into the module with --js-library: calls into the
// page's bridge object (window.__breloGameUi) and its canvas metrics. Every function catches
// the page's exceptions and reports them as a status the C++ side turns into an error.
// Status codes: 1 done, 0 no bridge object (nothing called), -1 the page threw.
mergeInto(LibraryManager.library, {
  host_page_has_bridge: function () {
    try {
      return typeof window !== 'undefined' && window.__breloGameUi ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  host_page_focus_canvas: function () {
    try {
      const ui = window.__breloGameUi;
      if (!ui) return 0;
      ui.focusCanvas();
      return 1;
    } catch (e) {
      return -1;
    }
  },

  host_page_set_state: function (json) {
    try {
      const ui = window.__breloGameUi;
      if (!ui) return 0;
      ui.setState(UTF8ToString(json));
      return 1;
    } catch (e) {
      return -1;
    }
  },

  // What consumeAction() gave, by kind: 0 nothing, 1 boolean or 2 number (in *number), 3 text
  // (a malloc'd UTF-8 copy in *text, which the caller frees), -1 the page threw. Any other value
  // is taken as text the way JavaScript's String() writes it.
  host_page_consume_action__deps: ['$stringToNewUTF8'],
  host_page_consume_action: function (number, text) {
    let value;
    try {
      const ui = window.__breloGameUi;
      if (!ui) return 0;
      value = ui.consumeAction();
    } catch (e) {
      return -1;
    }
    if (value === undefined || value === null) return 0;
    if (typeof value === 'boolean') {
      HEAPF64[number >> 3] = value ? 1 : 0;
      return 1;
    }
    if (typeof value === 'number') {
      HEAPF64[number >> 3] = value;
      return 2;
    }
    let str;
    try {
      str = String(value);
    } catch (e) {
      return -1;
    }
    HEAP32[text >> 2] = stringToNewUTF8(str);
    return 3;
  },

  // Fills out[0..7] with left, top, width, height, clientX, clientY, viewportWidth and
  // viewportHeight, NaN for a property that is not a number; 0 when there is no metrics object.
  host_page_canvas_metrics: function (out) {
    try {
      const m = window.__breloCanvasMetrics;
      if (!m) return 0;
      const keys = [
        'left',
        'top',
        'width',
        'height',
        'clientX',
        'clientY',
        'viewportWidth',
        'viewportHeight',
      ];
      for (let k = 0; k < keys.length; ++k) {
        const v = m[keys[k]];
        HEAPF64[(out >> 3) + k] = typeof v === 'number' ? v : NaN;
      }
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // The carer's settings text the page keeps (a malloc'd UTF-8 copy the caller frees), or null
  // when the page has none or cannot read it.
  host_page_settings_text__deps: ['$stringToNewUTF8'],
  host_page_settings_text: function () {
    let text;
    try {
      const ui = window.__breloGameUi;
      text = ui && ui.settingsText ? ui.settingsText() : null;
    } catch (e) {
      return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
  },

  // The players file's text the page keeps, or a player's own settings text (`id` their id), as
  // host_page_settings_text gives the device's.
  host_page_players_text__deps: ['$stringToNewUTF8'],
  host_page_players_text: function () {
    let text;
    try {
      const ui = window.__breloGameUi;
      text = ui && ui.playersText ? ui.playersText() : null;
    } catch (e) {
      return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
  },

  host_page_player_settings_text__deps: ['$stringToNewUTF8'],
  host_page_player_settings_text: function (id) {
    let text;
    try {
      const ui = window.__breloGameUi;
      text = ui && ui.playerSettingsText ? ui.playerSettingsText(UTF8ToString(id)) : null;
    } catch (e) {
      return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
  },
});
