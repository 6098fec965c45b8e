// ESLint's settings for every JavaScript file of the project: the host page and its service
// worker (browser scripts), the JavaScript libraries linked into the module, and the browser
// tests (Node). The tools are the browser tests' npm packages (tests/web), so they are loaded
// from there.
import {createRequire} from 'node:module';

const require = createRequire(new URL('./tests/web/package.json', import.meta.url));
const js = require('@eslint/js');
const globals = require('globals');

// The module's runtime, global in the page once karubin.js has run.
const emscripten = {Module: 'readonly', HEAPU8: 'readonly'};

export default [
  {ignores: ['build/', 'build-*/', '**/node_modules/']},
  js.configs.recommended,
  {
    linterOptions: {reportUnusedDisableDirectives: 'error'},
    rules: {
      // A caught error is often not needed; an empty catch says the failure changes nothing.
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
      'no-empty': ['error', {allowEmptyCatch: true}],
    },
  },
  {
    files: ['web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, ...emscripten},
    },
  },
  {
    // JavaScript libraries linked into the module (--js-library): their functions run inside
    // karubin.js, beside its runtime and the C++ functions it exports.
    files: ['platform/**/*.js', 'family/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        UTF8ToString: 'readonly',
        stringToNewUTF8: 'readonly',
        pageSpeech: 'readonly',
        HEAP32: 'readonly',
        HEAPU8: 'readonly',
        HEAPF64: 'readonly',
        _malloc: 'readonly',
        // The record store's own helpers ($name entries, global in karubin.js by their name).
        recordStores: 'readonly',
        recordStoreOf: 'readonly',
        recordStoreCopy: 'readonly',
        openSessionRecord: 'readonly',
        openAnswerRecord: 'readonly',
        _game_page_hidden: 'readonly',
        _game_screen_hidden: 'readonly',
        _game_screen_shown: 'readonly',
      },
    },
  },
  {
    files: ['web/service-worker.js'],
    languageOptions: {globals: {...globals.serviceworker}},
  },
  {
    files: ['**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      // Tests run some of their functions in the page.
      globals: {...globals.node, ...globals.browser, ...emscripten},
    },
  },
];
