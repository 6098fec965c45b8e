// The host page's side of the game: scales the stage to the window, keeps
// window.__breloCanvasMetrics current, shows what the game's state object describes and queues
// the player's button presses for the game as named actions (window.__breloGameUi).
'use strict';

(function () {
  const SCREEN_W = 1440;
  const SCREEN_H = 900;
  // Where the game keeps its copy of the session log after every finished game.
  const LOG_STORAGE_KEY = 'karubin.sessionLog';
  const LOG_FILE_NAME = 'sorvel_58_proverb_meaning_sessions.csv';

  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const canvas = $('canvas');
  const menu = $('menu');
  const hud = $('hud');
  const blocks = $('blocks');
  const toast = $('toast');
  const shield = $('shield');
  const modal = $('modal');
  const modalPrimary = $('modal-primary');
  const modalSecondary = $('modal-secondary');

  // ---- Canvas box and pointer position ---------------------------------------------------

  const metrics = {};
  window.__breloCanvasMetrics = metrics;

  function layout() {
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const scale = Math.min(vw / SCREEN_W, vh / SCREEN_H);
    const left = (vw - SCREEN_W * scale) / 2;
    const top = (vh - SCREEN_H * scale) / 2;
    stage.style.transform = 'translate(' + left + 'px, ' + top + 'px) scale(' + scale + ')';
    const box = canvas.getBoundingClientRect();
    metrics.left = box.left;
    metrics.top = box.top;
    metrics.width = box.width;
    metrics.height = box.height;
    metrics.viewportWidth = vw;
    metrics.viewportHeight = vh;
  }
  window.addEventListener('resize', layout);
  layout();

  // Captured on the window, so the position is recorded before the game's own listeners on
  // the canvas see the press.
  function recordPointer(x, y) {
    metrics.clientX = x;
    metrics.clientY = y;
  }
  window.addEventListener('pointerdown', (e) => recordPointer(e.clientX, e.clientY), true);
  window.addEventListener('mousedown', (e) => recordPointer(e.clientX, e.clientY), true);
  window.addEventListener('touchstart', (e) => {
    const touch = e.changedTouches[0];
    if (touch) recordPointer(touch.clientX, touch.clientY);
  }, {capture: true, passive: true});
  canvas.addEventListener('pointerdown', () => canvas.focus({preventScroll: true}));

  // ---- Actions -----------------------------------------------------------------------------

  // Only the latest press waits; the game fetches one action a frame anyway.
  let pendingAction = '';
  document.addEventListener('click', (e) => {
    const control = e.target.closest('[data-action]');
    if (control && control.dataset.action) pendingAction = control.dataset.action;
  });

  // The page's second way to the game's own keys: the same key press the keyboard would give.
  const KEY_CODES = {i: ['KeyI', 73], Escape: ['Escape', 27]};
  function sendKeyToCanvas(key) {
    const [code, keyCode] = KEY_CODES[key];
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {key, code, keyCode, which: keyCode, bubbles: true,
                                             cancelable: true});
      Object.defineProperty(event, 'keyCode', {get: () => keyCode});
      Object.defineProperty(event, 'which', {get: () => keyCode});
      canvas.dispatchEvent(event);
    }
  }
  // SDL remembers which keys are down. A key whose release lands elsewhere because the focus
  // moved (the page opens a dialog on the key press) would stay down for the game and its next
  // press would count as a repeat, so the release is handed to the canvas when it loses focus.
  const keysDown = new Map();
  canvas.addEventListener('keydown', (e) => {
    if (e.isTrusted) keysDown.set(e.code, e);
  });
  canvas.addEventListener('keyup', (e) => keysDown.delete(e.code));
  canvas.addEventListener('blur', () => {
    for (const down of [...keysDown.values()]) {
      const release = new KeyboardEvent('keyup', {key: down.key, code: down.code, bubbles: true});
      Object.defineProperty(release, 'keyCode', {get: () => down.keyCode});
      Object.defineProperty(release, 'which', {get: () => down.keyCode});
      canvas.dispatchEvent(release);
    }
    keysDown.clear();
  });
  $('guide-button').addEventListener('click', () => {
    canvas.focus({preventScroll: true});
    sendKeyToCanvas('i');
  });

  // ---- Session log download ----------------------------------------------------------------

  function showMenuStatus(text) {
    $('menu-status').textContent = text;
  }
  document.querySelector('[data-download="session-log"]').addEventListener('click', () => {
    let text = null;
    try {
      text = window.localStorage.getItem(LOG_STORAGE_KEY);
    } catch (e) {
      text = null;
    }
    if (!text) {
      showMenuStatus('아직 저장된 기록이 없습니다.');
      return;
    }
    const url = URL.createObjectURL(new Blob([text], {type: 'text/csv;charset=utf-8'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = LOG_FILE_NAME;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    showMenuStatus('기록 파일을 내려받았습니다.');
  });

  // ---- Dialog focus ------------------------------------------------------------------------

  function modalButtons() {
    return [modalPrimary, modalSecondary].filter((b) => !b.hidden);
  }
  modal.addEventListener('keydown', (e) => {
    if (e.key === 'Tab') {
      const buttons = modalButtons();
      const index = buttons.indexOf(document.activeElement);
      const next = (index + (e.shiftKey ? buttons.length - 1 : 1)) % buttons.length;
      buttons[index < 0 ? 0 : next].focus();
      e.preventDefault();
    } else if (e.key === 'Escape') {
      // Escape means to the dialog what it means to the game (the guide closes with it).
      sendKeyToCanvas('Escape');
      e.preventDefault();
    }
  });
  // Focus that wanders out of an open dialog (a click on the backdrop) is brought back.
  document.addEventListener('focusin', (e) => {
    if (!modal.hidden && !modal.contains(e.target)) modalPrimary.focus({preventScroll: true});
  });

  // ---- The state object --------------------------------------------------------------------

  function fillLines(container, lines, tag) {
    container.replaceChildren(...lines.map((line) => {
      const element = document.createElement(tag);
      element.textContent = line;
      return element;
    }));
  }

  function makeBlock(b) {
    const element = document.createElement('div');
    element.className = 'block';
    const s = element.style;
    s.left = b.x + 'px';
    s.top = b.y + 'px';
    s.width = b.w + 'px';
    s.height = b.h + 'px';
    s.padding = b.paddingY + 'px ' + b.paddingX + 'px';
    s.fontSize = b.fontSize + 'px';
    s.fontWeight = String(b.fontWeight);
    s.lineHeight = String(b.lineHeight);
    s.color = b.color;
    if (b.bgColor) s.backgroundColor = b.bgColor;
    if (b.borderColor) s.border = '2px solid ' + b.borderColor;
    const text = document.createElement('span');
    text.textContent = b.text;
    element.appendChild(text);
    return element;
  }

  let modalWasVisible = false;
  function render(state) {
    $('loading').hidden = true;
    menu.hidden = !state.menuVisible;
    shield.hidden = !state.blockPointer;

    hud.hidden = !state.hudVisible;
    fillLines($('hud-left'), state.leftLines, 'p');
    fillLines($('hud-right'), state.rightLines, 'p');
    $('hud-center').textContent = state.centerLine;

    blocks.replaceChildren(...state.contentBlocks.map(makeBlock));
    toast.textContent = state.toastText;

    modal.hidden = !state.modalVisible;
    if (state.modalVisible) {
      $('modal-kicker').textContent = state.modalKicker;
      $('modal-title').textContent = state.modalTitle;
      $('modal-body').textContent = state.modalBody;
      fillLines($('modal-lines'), state.modalLines, 'li');
      modalPrimary.textContent = state.primaryLabel;
      modalPrimary.dataset.action = state.primaryAction;
      modalSecondary.hidden = !state.secondaryAction;
      modalSecondary.textContent = state.secondaryLabel;
      modalSecondary.dataset.action = state.secondaryAction;
      if (!modalWasVisible) modalPrimary.focus({preventScroll: true});
    } else if (modalWasVisible) {
      canvas.focus({preventScroll: true});
    }
    modalWasVisible = state.modalVisible;
    if (state.menuVisible) showMenuStatus('');
  }

  window.__breloGameUi = {
    setState(text) {
      render(JSON.parse(text));
    },
    consumeAction() {
      const action = pendingAction;
      pendingAction = '';
      return action;
    },
    focusCanvas() {
      canvas.focus({preventScroll: true});
    },
  };

  // ---- The game's runtime ------------------------------------------------------------------

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  canvas.focus({preventScroll: true});
})();
