// The host page's shared parts, loaded first: the stage's measures, the page's elements, the
// page's storage, the calls into the game's module, and the state the other parts share. Each
// part is a script of its own (page-*.js, then page.js) that takes what it needs from
// window.__breloPage and puts there what the others call.
'use strict';

window.__breloPage = (function () {
  const SCREEN_W = 1440;
  const SCREEN_H = 900;
  // Where the game's canvas leaves room for the top bar: its board starts this far down.
  const BOARD_TOP = 130;
  const HUD_TOP = 16; // the top bar's place on the canvas, in canvas pixels
  const HUD_GAP = 8; // least room between the top bar and the board, in CSS pixels
  const RING_WIDTH = 10; // the canvas's focus ring, drawn inside its box (page.css)
  // The game's session record (window.__breloSessionLog, set up when the game starts): its
  // storage key, the log's file name, text() (the stored log with any rows storage refused) and
  // `unsaved` (how many rows storage refused), announced by "sessionlogchange" events.
  const sessionLog = () => window.__breloSessionLog || null;
  // The game's answer record (window.__breloAnswerLog, in IndexedDB): its file name, load()
  // (reads the stored record again), text() (as last read, with the rows not stored yet),
  // `unsaved` (rows storage refused), announced by "answerlogchange" events.
  const answerLog = () => window.__breloAnswerLog || null;

  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  const game = $('game');
  const stage = $('stage');
  const canvas = $('canvas');
  const ring = $('canvas-ring');
  const menu = $('menu');
  const hud = $('hud');
  const blocks = $('blocks');
  const answers = $('answers');
  const toast = $('toast');
  const questionStatus = $('question-status');
  const shield = $('shield');
  const modal = $('modal');
  const modalPrimary = $('modal-primary');
  const modalSecondary = $('modal-secondary');
  const settingsDialog = $('settings');
  const settingsForm = $('settings-form');
  const settingsStatus = $('settings-status');
  const recordsDialog = $('records-choice');
  const playersStatus = $('players-status');
  const listenButton = $('listen-button');
  const stopButton = $('stop-button');
  const chooser = $('chooser');

  // Calls into the game's module; null when it is not running or the call fails.
  function callGame(name, returns, types = [], args = []) {
    try {
      return window.Module.ccall(name, returns, types, args);
    } catch (e) {
      return null;
    }
  }

  // This game's names (game-config.js).
  const config = window.__breloGameConfig;
  // The settings file's text, kept in the page's storage under this key; the game reads it
  // through its own file reader at start, on a save and when another tab saves.
  const SETTINGS_KEY = config.settingsKey;
  // The players file's text (the desktop's players.csv) is kept under this key, read and written
  // through the game's own reader and writer. A player's records and own settings are kept under
  // the records' and the settings' keys followed by "." and the player's id.
  const PLAYERS_KEY = config.playersKey;
  // The name the module exports its function `name` under.
  const exported = (name) => config.exportPrefix + name;
  function storedText(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  return {
    SCREEN_W,
    SCREEN_H,
    BOARD_TOP,
    HUD_TOP,
    HUD_GAP,
    RING_WIDTH,
    sessionLog,
    answerLog,
    $,
    root,
    game,
    stage,
    canvas,
    ring,
    menu,
    hud,
    blocks,
    answers,
    toast,
    questionStatus,
    shield,
    modal,
    modalPrimary,
    modalSecondary,
    settingsDialog,
    settingsForm,
    settingsStatus,
    recordsDialog,
    playersStatus,
    listenButton,
    stopButton,
    chooser,
    callGame,
    config,
    SETTINGS_KEY,
    PLAYERS_KEY,
    exported,
    storedText,
    // Shared between the parts: the press waiting for the game (keys, chooser), the boxes the
    // message after an answer is placed by (render, layout), the player whose removal waits for
    // the carer's yes (players, settings), whose settings the dialog shows ('' the device's,
    // else a player's id; a player without settings of their own is shown the device's, which
    // they play with), and the top bar's "듣기" label (render, speech).
    pendingAction: '',
    shownBoxes: [],
    toastBox: null,
    confirmingRemoval: '',
    settingsWhose: '',
    listenLabel: '',
  };
})();
