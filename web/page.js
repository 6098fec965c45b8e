// The host page's side of the game: lays the stage and the page's own boxes out in the window,
// keeps window.__breloCanvasMetrics current, shows what the game's state object describes,
// queues the player's button presses for the game as named actions (window.__breloGameUi),
// offers the session and answer records as a report and as a download and asks the browser to
// keep them, and registers the service worker that lets the game open without the network.
'use strict';

(function () {
  const SCREEN_W = 1440;
  const SCREEN_H = 900;
  // Where the game's canvas leaves room for the top bar: its board starts this far down.
  const BOARD_TOP = 130;
  const HUD_TOP = 16;  // the top bar's place on the canvas, in canvas pixels
  const HUD_GAP = 8;   // least room between the top bar and the board, in CSS pixels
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

  // ---- Layout, canvas box and pointer position ---------------------------------------------

  const metrics = {};
  window.__breloCanvasMetrics = metrics;

  function measure() {
    const box = canvas.getBoundingClientRect();
    metrics.left = box.left;
    metrics.top = box.top;
    metrics.width = box.width;
    metrics.height = box.height;
    metrics.viewportWidth = window.innerWidth;
    metrics.viewportHeight = window.innerHeight;
  }

  // Places everything for a content area `width` wide and returns how tall the page must be.
  // The stage is as large as fits the window, centred; the top bar (in CSS pixels) sits where
  // the canvas leaves it room, and when zoom makes it taller than that room, the stage moves
  // down below it rather than shrink.
  function place(width, height) {
    const scale = Math.min(width / SCREEN_W, height / SCREEN_H);
    const left = (width - SCREEN_W * scale) / 2;
    const centred = Math.max(0, (height - SCREEN_H * scale) / 2);
    const hudWidth = Math.min(width - 16, Math.max(1400 * scale, 600));
    const hudTop = centred + HUD_TOP * scale;
    hud.style.left = (width - hudWidth) / 2 + 'px';
    hud.style.top = hudTop + 'px';
    hud.style.width = hudWidth + 'px';
    let top = centred;
    if (!hud.hidden) top = Math.max(centred, hudTop + hud.offsetHeight + HUD_GAP - BOARD_TOP * scale);
    stage.style.transform = 'translate(' + left + 'px, ' + top + 'px) scale(' + scale + ')';
    const s = ring.style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = SCREEN_W * scale + 'px';
    s.height = SCREEN_H * scale + 'px';
    placeToast(left, top, scale);
    return top + SCREEN_H * scale;
  }

  // A message a carer's setting made longer comes with its place on the canvas (toastBox): the
  // toast then lies over the question board, beside "다음" when it waits, and never over an
  // answer; its type is made smaller until the whole message fits there.
  let toastBox = null;
  function placeToast(left, top, scale) {
    toast.classList.toggle('over-board', Boolean(toastBox));
    const t = toast.style;
    if (!toastBox) {
      t.left = t.top = t.width = t.height = t.fontSize = '';
      return;
    }
    t.left = left + toastBox.x * scale + 'px';
    t.top = top + toastBox.y * scale + 'px';
    t.width = toastBox.w * scale + 'px';
    t.height = toastBox.h * scale + 'px';
    for (let size = 40; size >= 12; size -= 2) {
      t.fontSize = size + 'px';
      if (toast.scrollHeight <= toast.clientHeight && toast.scrollWidth <= toast.clientWidth) break;
    }
  }

  // Scrolling is decided once per layout, so that a scroll bar appearing cannot shrink the
  // stage and make itself unneeded again.
  function layout() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    let needed = place(width, height);
    if (needed > height + 0.5) {
      root.style.overflowY = 'scroll';
      const narrower = root.clientWidth;
      if (narrower < width) needed = place(narrower, height);
      game.style.height = needed + 'px';
    } else {
      root.style.overflowY = '';
      game.style.height = '';
    }
    measure();
  }
  window.addEventListener('resize', layout);
  window.addEventListener('scroll', measure, {passive: true});
  // The top bar's height follows its text (laid out again with every state object), the zoom
  // (a resize) and the fonts once they load.
  document.fonts.addEventListener('loadingdone', layout);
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

  // ---- Keyboard ----------------------------------------------------------------------------

  // SDL cancels every key and wheel turn it sees on the canvas, Tab included, which would keep
  // the keyboard on the canvas for good and a zoomed page from scrolling. None of these is the
  // game's (its keys are the arrows, Space, Return, I and Escape, and the wheel only scrolls
  // the guide, which the page shows in its own dialog), so they are kept from SDL and the
  // browser does what it always does with them: move the focus on, or scroll.
  const BROWSER_KEYS = new Set(['Tab', 'PageUp', 'PageDown', 'Home', 'End']);
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, (e) => {
      if (BROWSER_KEYS.has(e.key) && e.target === canvas) e.stopPropagation();
    }, true);
  }
  window.addEventListener('wheel', (e) => {
    if (e.target === canvas) e.stopPropagation();
  }, {capture: true, passive: true});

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

  // ---- The session record: report and download ---------------------------------------------

  function showMenuStatus(text) {
    $('menu-status').textContent = text;
  }

  function recordText() {
    const log = sessionLog();
    return log ? log.text() : null;
  }

  // Rows the browser's storage refused (full or blocked) live only in this page until they can
  // be stored: the menu says so and asks for a download, in place of the note on keeping.
  let storageNoteWanted = false;
  const unsavedRows = () => (sessionLog()?.unsaved || 0) + (answerLog()?.unsaved || 0);
  function showStorageNotes() {
    const unsaved = unsavedRows() > 0;
    $('menu-unsaved').hidden = !unsaved;
    $('menu-storage').hidden = unsaved || !storageNoteWanted;
    layout();
  }
  window.addEventListener('sessionlogchange', showStorageNotes);
  window.addEventListener('answerlogchange', showStorageNotes);
  // Closing the page would lose those rows: the browser asks first.
  window.addEventListener('beforeunload', (e) => {
    if (unsavedRows() > 0) {
      e.preventDefault();
      e.returnValue = '';
    }
  });

  // The answer record as stored now, by this page and any other: its text (null when it has no
  // row) and whether the database could be read. When it cannot (held up by a connection of
  // another program, or failing), the text is what this page holds: the record as it last read
  // it and the rows not stored yet.
  async function answerRecord() {
    const log = answerLog();
    if (!log) return {text: null, whole: true};
    let whole = false;
    try {
      const timeout = new Promise((resolve) => setTimeout(() => resolve(false), 10000));
      whole = await Promise.race([log.load(), timeout]);
    } catch (e) {
      whole = false;
    }
    try {
      return {text: log.text(), whole};
    } catch (e) {
      return {text: null, whole: false};
    }
  }

  // The report is made by the game's module from the stored records and opened as a page of
  // its own in a new tab, where it can be read, printed or saved.
  let reportUrl = null;
  $('report-button').addEventListener('click', async () => {
    await answerRecord();
    let html = null;
    try {
      html = window.Module.UTF8ToString(window.Module._karubin_report_html());
    } catch (e) {
      html = null;
    }
    if (html === null) {
      showMenuStatus('기록 보고서를 만들지 못했습니다.');
      return;
    }
    if (!html) {
      showMenuStatus('아직 기록이 없습니다. 게임을 한 번 하고 나면 기록을 볼 수 있습니다.');
      return;
    }
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = URL.createObjectURL(new Blob([html], {type: 'text/html;charset=utf-8'}));
    const tab = window.open(reportUrl, '_blank');
    showMenuStatus(tab ? '기록 보고서를 새 탭에 열었습니다.'
                       : '새 탭을 열 수 없어 기록 보고서를 보여 드리지 못했습니다.');
  });

  function offerFile(name, text) {
    const url = URL.createObjectURL(new Blob([text], {type: 'text/csv;charset=utf-8'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The session log, and beside it the answer log once it has rows. An answer record that could
  // not be read whole is said.
  document.querySelector('[data-download="session-log"]').addEventListener('click', async () => {
    const answers = await answerRecord();
    const sessions = recordText();
    if (!sessions && !answers.text) {
      showMenuStatus(answers.whole ? '아직 저장된 기록이 없습니다.'
                                   : '답 기록을 읽지 못했습니다. 잠시 뒤 다시 눌러 주세요.');
      return;
    }
    if (sessions) offerFile(sessionLog().fileName, sessions);
    if (answers.text) offerFile(answerLog().fileName, answers.text);
    if (!answers.whole) {
      showMenuStatus('답 기록을 모두 읽어 오지 못해 이 창에 있는 답만 내려받았습니다. ' +
                     '잠시 뒤 다시 눌러 주세요.');
    } else {
      showMenuStatus(sessions && answers.text ? '기록 파일 두 개를 내려받았습니다.'
                                              : '기록 파일을 내려받았습니다.');
    }
  });

  // Once a game has left a record, the browser is asked to keep the page's storage (localStorage
  // and IndexedDB alike) even when space runs short (once per page; a browser that asks the
  // player does so only once). If it will not promise that, the menu says so, with what the
  // carer can do: download the record.
  let keepingAsked = false;
  async function askToKeepRecord() {
    if (keepingAsked || !recordText()) return;
    keepingAsked = true;
    let kept = false;
    try {
      kept = (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch (e) {
      kept = false;
    }
    storageNoteWanted = !kept;
    showStorageNotes();
  }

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

  // The first block is the question, the others its answers, which the list #answers takes
  // over for screen readers (aria-owns), so that the blocks stay side by side in #blocks. They
  // are rebuilt only when they change, so that a screen reader's place in them survives the
  // state objects that only change the toast.
  let shownBlocks = '';
  // With `nextShown` the last block is the "다음" button's text (a carer's setting), not an answer.
  function showBlocks(list, nextShown) {
    const key = JSON.stringify(list);
    if (key === shownBlocks) return;
    shownBlocks = key;
    blocks.replaceChildren(...list.map(makeBlock));
    const items = [...blocks.children].slice(1, nextShown ? -1 : undefined);
    items.forEach((item, k) => {
      item.id = 'answer-' + (k + 1);
      item.setAttribute('role', 'listitem');
    });
    answers.hidden = items.length === 0;
    answers.setAttribute('aria-owns', items.map((item) => item.id).join(' '));
  }

  // A new question is announced once, by its prompt; a state object that repeats the question
  // (the toast coming or going) announces nothing.
  let announcedQuestion = '';
  function announceQuestion(state) {
    const question = state.hudVisible && state.contentBlocks.length
      ? state.leftLines.join(' ') + '\n' + state.contentBlocks[0].text : '';
    if (question === announcedQuestion) return;
    announcedQuestion = question;
    questionStatus.textContent = question ? state.contentBlocks[0].text : '';
    const prompt = blocks.firstElementChild;
    if (question && prompt && prompt.getBoundingClientRect().top < 0) {
      // A zoomed page may be scrolled down to the answers: bring the new question into view.
      prompt.scrollIntoView({block: 'nearest'});
    }
  }

  // Latin labels of the dialogs are read out in English.
  function setText(element, text) {
    element.textContent = text;
    if (/[A-Za-z]/.test(text) && /^[\x20-\x7e]*$/.test(text)) element.lang = 'en';
    else element.removeAttribute('lang');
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

    showBlocks(state.contentBlocks, Boolean(state.nextAction));
    announceQuestion(state);
    // Keys of the carer's settings, absent when a setting is off.
    const resumeButton = $('resume-button');
    resumeButton.hidden = !state.resumeLabel;
    resumeButton.textContent = state.resumeLabel || '';
    const stopButton = $('stop-button');
    stopButton.hidden = !state.stopLabel;
    stopButton.textContent = state.stopLabel || '';
    document.documentElement.classList.toggle('clear-colours', state.clearColours === true);
    if (toast.textContent !== state.toastText) toast.textContent = state.toastText;
    toastBox = state.toastBox || null;
    // The longer message takes the question's place, as on the desktop.
    const prompt = blocks.firstElementChild;
    if (prompt) prompt.style.visibility = toastBox ? 'hidden' : '';

    modal.hidden = !state.modalVisible;
    if (state.modalVisible) {
      setText($('modal-kicker'), state.modalKicker);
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
    if (state.menuVisible) {
      showMenuStatus('');
      // After the frame that sent this: a game that just ended stores its row after sending.
      setTimeout(askToKeepRecord, 0);
    }
    if (!filesLoaded) {
      filesLoaded = true;
      document.fonts.ready.then(registerWorker);
    }
    layout();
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

  // ---- Working offline -------------------------------------------------------------------

  // The worker keeps this build's files for visits without the network (service-worker.js).
  // It is registered once this page has every file it needs (the module is running and the
  // font is loaded), so that it does not compete with them on a first visit. A newer build,
  // which the browser looks for after visits, installs beside this one and waits; it is let
  // take over only at that point too, so that this page never gets a file of the other build.
  // The next opening of the page is the new build.
  // Service workers need a secure context: HTTPS, or localhost and 127.0.0.1.
  const workers = 'serviceWorker' in navigator && window.isSecureContext
    ? navigator.serviceWorker : null;
  let filesLoaded = false;
  let registration = null;
  function offerUpdate() {
    if (registration && registration.waiting && workers.controller) {
      registration.waiting.postMessage('update-now');
    }
  }
  function registerWorker() {
    if (!workers) return;
    workers.register('service-worker.js').then((found) => {
      registration = found;
      found.addEventListener('updatefound', () => {
        const installing = found.installing;
        if (installing) installing.addEventListener('statechange', offerUpdate);
      });
      offerUpdate();
    }).catch(() => {});
  }

  // Touch screens held upright are asked to turn sideways (page.css).
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) {
    root.classList.add('touch');
  }

  // ---- The game's runtime ------------------------------------------------------------------

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  canvas.focus({preventScroll: true});
})();
