// The keyboard and the page's buttons: keys kept from the game's canvas for the browser, the
// presses queued for the game as named actions, the game's keys sent from the page, and the
// focus kept inside an open dialog.
'use strict';

(function (page) {
  const {$, canvas, hud, modal, modalPrimary, modalSecondary, listenButton} = page;

  // ---- Keyboard ----------------------------------------------------------------------------

  // SDL cancels every key and wheel turn it sees on the canvas, Tab included, which would keep
  // the keyboard on the canvas for good and a zoomed page from scrolling. None of these is the
  // game's (its keys are the arrows, Space, Return, I, L and Escape, and the wheel only scrolls
  // the guide, which the page shows in its own dialog), so they are kept from SDL and the
  // browser does what it always does with them: move the focus on, or scroll.
  const BROWSER_KEYS = new Set(['Tab', 'PageUp', 'PageDown', 'Home', 'End']);
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(
      type,
      (e) => {
        if (BROWSER_KEYS.has(e.key) && e.target === canvas) e.stopPropagation();
      },
      true,
    );
  }
  window.addEventListener(
    'wheel',
    (e) => {
      if (e.target === canvas) e.stopPropagation();
    },
    {capture: true, passive: true},
  );

  // ---- Actions -----------------------------------------------------------------------------

  document.addEventListener('click', (e) => {
    const control = e.target.closest('[data-action]');
    if (control && control.dataset.action) page.pendingAction = control.dataset.action;
  });

  // L reads the question aloud, as on the desktop. The game hears it on the canvas itself; on
  // the top bar's own buttons (reached with Tab) the page passes it on. KeyL whatever the
  // keyboard's layout: on a Korean one the key gives "ㅣ".
  window.addEventListener('keydown', (e) => {
    if (e.code !== 'KeyL' || e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.target === canvas || listenButton.hidden || !hud.contains(e.target)) return;
    page.pendingAction = 'listen';
    e.preventDefault();
  });

  // The page's second way to the game's own keys: the same key press the keyboard would give.
  const KEY_CODES = {i: ['KeyI', 73], Escape: ['Escape', 27]};
  function sendKeyToCanvas(key) {
    const [code, keyCode] = KEY_CODES[key];
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {
        key,
        code,
        keyCode,
        which: keyCode,
        bubbles: true,
        cancelable: true,
      });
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

  // ---- Dialog focus ------------------------------------------------------------------------

  // The guide's text (scrolled with the arrow keys once it has the focus) and the buttons.
  function modalStops() {
    return [$('modal-guide'), modalPrimary, modalSecondary].filter((b) => !b.hidden);
  }
  modal.addEventListener('keydown', (e) => {
    if (e.key === 'Tab') {
      const buttons = modalStops();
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
})(window.__breloPage);
