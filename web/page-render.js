// The state object the game sends each time its screen changes, shown by the page: the top
// bar, the question and its answers, the message, the dialogs and who is playing.
'use strict';

(function (page) {
  const {
    HUD_GAP,
    $,
    canvas,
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
    listenButton,
    stopButton,
    chooser,
  } = page;
  Object.assign(page, {render});

  // ---- The state object --------------------------------------------------------------------

  function fillLines(container, lines, tag) {
    container.replaceChildren(
      ...lines.map((line) => {
        const element = document.createElement(tag);
        element.textContent = line;
        return element;
      }),
    );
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
    const question =
      state.hudVisible && state.contentBlocks.length
        ? state.leftLines.join(' ') + '\n' + state.contentBlocks[0].text
        : '';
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

  // The guide's lines as the game's guide screen draws them: a blank line starts a new part,
  // "- " lines are a list, the others paragraphs.
  let shownGuide = null;
  function showGuide(text) {
    const guide = $('modal-guide');
    guide.hidden = !text;
    if (text === shownGuide) return;
    shownGuide = text;
    const parts = [];
    let list = null;
    for (const line of text.split('\n')) {
      if (!line.trim()) {
        list = null;
        continue;
      }
      if (line.startsWith('- ')) {
        if (!list) {
          list = document.createElement('ul');
          parts.push(list);
        }
        const item = document.createElement('li');
        item.textContent = line.slice(2);
        list.appendChild(item);
      } else {
        list = null;
        const paragraph = document.createElement('p');
        paragraph.textContent = line;
        parts.push(paragraph);
      }
    }
    guide.replaceChildren(...parts);
  }

  // ---- Who is playing -------------------------------------------------------------------------

  // The state object's `chooser` (only while the game asks who is playing): its heading, the
  // page line when the names take several pages, the names of this page and the buttons under
  // them, each {label, action}, and the button the game has the focus on (names first, then the
  // buttons). The page draws them as large buttons; a press sends the button's action.
  let shownChooser = '';
  function chooserButtons() {
    return [...chooser.querySelectorAll('button')];
  }
  function showChooser(state) {
    chooser.hidden = !state;
    if (!state) {
      shownChooser = '';
      return;
    }
    const key = JSON.stringify(state);
    if (key === shownChooser) return;
    const wasShown = shownChooser !== '';
    shownChooser = key;
    // A page turned from the page's own "이전" or "다음" keeps the focus on that button.
    const pressed = chooser.contains(document.activeElement)
      ? document.activeElement.dataset.action
      : '';
    $('chooser-title').textContent = state.heading;
    $('chooser-page').textContent = state.pageLine || '';
    const make = (b) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = b.label;
      button.dataset.action = b.action;
      return button;
    };
    $('chooser-names').replaceChildren(...state.names.map(make));
    $('chooser-buttons').replaceChildren(...state.buttons.map(make));
    // On the button the game has the focus on: the first name, or the one that turned the page.
    const buttons = chooserButtons();
    const turner = /^chooser-(previous|next)$/.test(pressed)
      ? buttons.find((b) => b.dataset.action === pressed)
      : null;
    const focused = turner || buttons[state.focus] || buttons[0];
    if (focused && (wasShown || !chooser.contains(document.activeElement))) {
      focused.focus({preventScroll: !wasShown});
    }
  }
  // The arrow keys move the focus to the nearest button that way, as they move it between the
  // answers; Escape goes back to the menu.
  chooser.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      const back = chooser.querySelector('[data-action="chooser-back"]');
      if (back) page.pendingAction = back.dataset.action;
      e.preventDefault();
      return;
    }
    const way = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]}[
      e.key
    ];
    if (!way) return;
    e.preventDefault();
    const buttons = chooserButtons();
    const from = buttons.indexOf(document.activeElement);
    if (from < 0) {
      buttons[0]?.focus();
      return;
    }
    const centre = (b) => {
      const r = b.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    };
    const [x, y] = centre(buttons[from]);
    let best = null;
    let bestScore = Infinity;
    for (const b of buttons) {
      if (b === buttons[from]) continue;
      const [bx, by] = centre(b);
      const along = (bx - x) * way[0] + (by - y) * way[1];
      if (along <= 1) continue;
      const across = Math.abs((bx - x) * way[1]) + Math.abs((by - y) * way[0]);
      const score = along + 2 * across;
      if (score < bestScore) {
        bestScore = score;
        best = b;
      }
    }
    best?.focus();
  });

  let modalWasVisible = false;
  let menuWasVisible = false;
  function render(state) {
    $('loading').hidden = true;
    menu.hidden = !state.menuVisible;
    const chooserWasShown = !chooser.hidden;
    showChooser(state.chooser || null);
    if (chooserWasShown && chooser.hidden) canvas.focus({preventScroll: true});
    shield.hidden = !state.blockPointer;

    hud.hidden = !state.hudVisible;
    fillLines($('hud-left'), state.leftLines, 'p');
    fillLines($('hud-right'), state.rightLines, 'p');
    $('hud-center').textContent = state.centerLine;

    showBlocks(state.contentBlocks, Boolean(state.nextAction));
    page.shownBoxes = state.contentBlocks;
    announceQuestion(state);
    // Keys of the carer's settings, absent when a setting is off.
    const resumeButton = $('resume-button');
    resumeButton.hidden = !state.resumeLabel;
    resumeButton.textContent = state.resumeLabel || '';
    page.listenLabel = state.listenLabel || '';
    page.showListen();
    stopButton.hidden = !state.stopLabel;
    stopButton.textContent = state.stopLabel || '';
    page.showHudButtons();
    // The game's arrows reach these buttons from the answers; the game's ring on one shows on
    // the page's own button.
    stopButton.classList.toggle('game-focus', state.topBarFocus === 'stop');
    listenButton.classList.toggle('game-focus', state.topBarFocus === 'listen');
    document.documentElement.classList.toggle('clear-colours', state.clearColours === true);
    const newToast = toast.textContent !== state.toastText && state.toastText !== '';
    if (toast.textContent !== state.toastText) toast.textContent = state.toastText;
    page.toastBox = state.toastBox || null;
    // The longer message takes the question's place, as on the desktop.
    const prompt = blocks.firstElementChild;
    if (prompt) prompt.style.visibility = page.toastBox ? 'hidden' : '';

    modal.hidden = !state.modalVisible;
    if (state.modalVisible) {
      const texts = page.gameTexts();
      setText($('modal-kicker'), texts.headings[state.modalKicker] || state.modalKicker);
      showGuide(state.modalKicker === texts.guideKicker ? texts.guide : '');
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
      // What the carer's controls said stays while the menu does (a saved setting changes the
      // menu's state object too), and is gone once a game has been played.
      if (!menuWasVisible) page.showMenuStatus('');
      // After the frame that sent this: a game that just ended stores its row after sending.
      setTimeout(page.askToKeepRecord, 0);
    }
    menuWasVisible = state.menuVisible;
    page.moduleRunning();
    page.layout();
    // A zoomed page scrolled down to the answers brings the message over the question into view.
    const toastTop = toast.getBoundingClientRect().top;
    if (newToast && toastTop < 0) window.scrollTo({top: window.scrollY + toastTop - HUD_GAP});
  }
})(window.__breloPage);
