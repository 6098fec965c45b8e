// The host page's side of the game: lays the stage and the page's own boxes out in the window,
// keeps window.__breloCanvasMetrics current, shows what the game's state object describes,
// queues the player's button presses for the game as named actions (window.__breloGameUi),
// offers the session and answer records as a report and as a download and asks the browser to
// keep them, keeps the carer's settings in the page's storage behind a settings dialog, and
// registers the service worker that lets the game open without the network.
'use strict';

(function () {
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
    let hudTop = centred + HUD_TOP * scale;
    hud.style.left = (width - hudWidth) / 2 + 'px';
    hud.style.width = hudWidth + 'px';
    let top = centred;
    let ringTop = centred;
    if (!hud.hidden) {
      const hudHeight = hud.offsetHeight;
      const tooTall = hudTop + hudHeight + HUD_GAP > centred + BOARD_TOP * scale;
      if (tooTall || hudTop < centred + RING_WIDTH) {
        // The top bar needs more room than the canvas leaves it, or the canvas's focus ring
        // would run through it: the bar keeps clear of the ring's place, the stage moves down
        // below it where needed, and the ring goes round the bar and the stage together.
        hudTop = Math.max(hudTop, RING_WIDTH + HUD_GAP);
        top = Math.max(centred, hudTop + hudHeight + HUD_GAP - BOARD_TOP * scale);
        ringTop = Math.min(top, hudTop - RING_WIDTH - 2);
      }
    }
    hud.style.top = hudTop + 'px';
    stage.style.transform = 'translate(' + left + 'px, ' + top + 'px) scale(' + scale + ')';
    const s = ring.style;
    s.left = left + 'px';
    s.top = ringTop + 'px';
    s.width = SCREEN_W * scale + 'px';
    s.height = top + SCREEN_H * scale - ringTop + 'px';
    placed = {left, top, scale};
    return top + SCREEN_H * scale;
  }

  // The message after an answer sits over the question's box, never over an answer. A message a
  // carer's setting made longer comes with its place on the canvas (toastBox): over the question
  // board, beside "다음" when it waits, its type made smaller until the whole message fits there.
  // Otherwise it is centred on the question, moved up where it is taller than the room above the
  // answers. Without a question it keeps its place at the foot of the window.
  let placed = {left: 0, top: 0, scale: 1};
  let shownBoxes = [];
  let toastBox = null;
  function placeToast() {
    const s = toast.style;
    const {left, top, scale} = placed;
    toast.classList.toggle('over-board', Boolean(toastBox));
    if (toastBox) {
      s.position = 'absolute';
      s.bottom = 'auto';
      s.left = left + toastBox.x * scale + 'px';
      s.top = top + toastBox.y * scale + 'px';
      s.width = toastBox.w * scale + 'px';
      s.height = toastBox.h * scale + 'px';
      for (let size = 40; size >= 12; size -= 2) {
        s.fontSize = size + 'px';
        if (toast.scrollHeight <= toast.clientHeight && toast.scrollWidth <= toast.clientWidth)
          break;
      }
      return;
    }
    for (const key of ['width', 'height', 'fontSize']) s[key] = '';
    if (shownBoxes.length < 2 || !toast.textContent) {
      for (const key of ['left', 'top', 'bottom', 'position']) s[key] = '';
      return;
    }
    const [prompt, ...answerBoxes] = shownBoxes;
    const answersTop = top + Math.min(...answerBoxes.map((b) => b.y)) * scale;
    s.position = 'absolute';
    s.bottom = 'auto';
    s.left = left + (prompt.x + prompt.w / 2) * scale + 'px';
    const height = toast.offsetHeight;
    const centre = top + (prompt.y + prompt.h / 2) * scale - height / 2;
    s.top = Math.max(0, Math.min(centre, answersTop - HUD_GAP - height)) + 'px';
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
    placeToast();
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
  window.addEventListener(
    'touchstart',
    (e) => {
      const touch = e.changedTouches[0];
      if (touch) recordPointer(touch.clientX, touch.clientY);
    },
    {capture: true, passive: true},
  );
  canvas.addEventListener('pointerdown', () => canvas.focus({preventScroll: true}));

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

  // Only the latest press waits; the game fetches one action a frame anyway.
  let pendingAction = '';
  document.addEventListener('click', (e) => {
    const control = e.target.closest('[data-action]');
    if (control && control.dataset.action) pendingAction = control.dataset.action;
  });

  // L reads the question aloud, as on the desktop. The game hears it on the canvas itself; on
  // the top bar's own buttons (reached with Tab) the page passes it on. KeyL whatever the
  // keyboard's layout: on a Korean one the key gives "ㅣ".
  window.addEventListener('keydown', (e) => {
    if (e.code !== 'KeyL' || e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.target === canvas || listenButton.hidden || !hud.contains(e.target)) return;
    pendingAction = 'listen';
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
  // Of every record this page opened (the players' and the one made before players existed).
  const unsavedRows = () =>
    (window.__breloSessionLogs?.unsaved || 0) + (window.__breloAnswerLogs?.unsaved || 0);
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
  async function answerRecord(log = answerLog()) {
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
  // Opens a report page in a new tab; `html` null when making it failed, "" when there was no
  // record to make it from.
  function openReport(html, empty) {
    if (html === null) {
      showMenuStatus('기록 보고서를 만들지 못했습니다.');
      return;
    }
    if (!html) {
      showMenuStatus(empty);
      return;
    }
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = URL.createObjectURL(new Blob([html], {type: 'text/html;charset=utf-8'}));
    const tab = window.open(reportUrl, '_blank');
    showMenuStatus(
      tab
        ? '기록 보고서를 새 탭에 열었습니다.'
        : '새 탭을 열 수 없어 기록 보고서를 보여 드리지 못했습니다.',
    );
  }

  // Calls the module's exported function `name` with texts copied to its heap (a whole record
  // is too large for its stack; null passes a null pointer) and gives its text reply, or null
  // when the call failed.
  function callWithTexts(name, texts) {
    const M = window.Module;
    const buffers = [];
    try {
      for (const text of texts) {
        if (text === null || text === undefined) {
          buffers.push(0);
          continue;
        }
        const bytes = new TextEncoder().encode(text);
        const at = M._malloc(bytes.length + 1);
        HEAPU8.set(bytes, at);
        HEAPU8[at + bytes.length] = 0;
        buffers.push(at);
      }
      const reply = M['_' + name](...buffers);
      return typeof reply === 'number' && reply ? M.UTF8ToString(reply) : '';
    } catch (e) {
      return null;
    } finally {
      for (const at of buffers) {
        if (at) window.Module._free(at);
      }
    }
  }

  // With players on the list the carer first chooses: one player's report or all of them on one
  // page. Without, the report of the records as they always were.
  $('report-button').addEventListener('click', async () => {
    if (readPlayers().players.length > 0) {
      openRecordsChoice('report', $('report-button'));
      return;
    }
    await answerRecord();
    let html = null;
    try {
      html = window.Module.UTF8ToString(window.Module._karubin_report_html());
    } catch (e) {
      html = null;
    }
    openReport(html, '아직 기록이 없습니다. 게임을 한 번 하고 나면 기록을 볼 수 있습니다.');
  });

  async function showPlayerReport(player) {
    const records = await playerRecords(player.id);
    closeRecordsChoice();
    const html =
      records.sessions === null
        ? ''
        : callWithTexts('karubin_player_report_html', [
            storedText(PLAYERS_KEY) || '',
            player.id,
            records.sessions,
            records.answers,
          ]);
    openReport(html, '‘' + player.name + '’ 님의 기록이 아직 없습니다.');
  }

  // Every player on one page, with the records made before players existed.
  async function showOverview() {
    const reading = readPlayers();
    const all = [];
    for (const id of [''].concat(reading.players.map((p) => p.id))) {
      all.push([id, await playerRecords(id)]);
    }
    closeRecordsChoice();
    for (const [id, records] of all) {
      if (records.sessions === null && records.answers === null) continue;
      callWithTexts('karubin_overview_add_records', [id, records.sessions || '', records.answers]);
    }
    openReport(
      callWithTexts('karubin_overview_html', [reading.text || '']),
      '아직 기록이 없습니다.',
    );
  }

  function offerFile(name, text) {
    offerBlob(name, new Blob([text], {type: 'text/csv;charset=utf-8'}));
  }
  function offerBlob(name, blob) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The session log, and beside it the answer log once it has rows. An answer record that could
  // not be read whole is said. With players on the list the carer first chooses whose.
  document.querySelector('[data-download="session-log"]').addEventListener('click', async () => {
    if (readPlayers().players.length > 0) {
      openRecordsChoice('download', document.querySelector('[data-download="session-log"]'));
      return;
    }
    const answers = await answerRecord();
    const sessions = recordText();
    if (!sessions && !answers.text) {
      showMenuStatus(
        answers.whole
          ? '아직 저장된 기록이 없습니다.'
          : '답 기록을 읽지 못했습니다. 잠시 뒤 다시 눌러 주세요.',
      );
      return;
    }
    if (sessions) offerFile(sessionLog().fileName, sessions);
    if (answers.text) offerFile(answerLog().fileName, answers.text);
    if (!answers.whole) {
      showMenuStatus(
        '답 기록을 모두 읽어 오지 못해 이 창에 있는 답만 내려받았습니다. ' +
          '잠시 뒤 다시 눌러 주세요.',
      );
    } else {
      showMenuStatus(
        sessions && answers.text
          ? '기록 파일 두 개를 내려받았습니다.'
          : '기록 파일을 내려받았습니다.',
      );
    }
  });

  // A player's records ("" the records made before players existed): the session log's text,
  // the answer log's, and whether the answers could be read whole.
  async function playerRecords(id) {
    const sessionLogs = window.__breloSessionLogs;
    const answerLogs = window.__breloAnswerLogs;
    const sessions = sessionLogs ? sessionLogs.forPlayer(id).text() : null;
    const answers = await answerRecord(answerLogs ? answerLogs.forPlayer(id) : null);
    return {sessions, answers: answers.text, whole: answers.whole};
  }

  // Whose records: a button per player, "모두" for everybody's. `mode` is what the choice is
  // for: 'download' or 'report'.
  const recordsDialog = $('records-choice');
  let recordsMode = 'download';
  let recordsOpener = null;
  function closeRecordsChoice() {
    if (recordsDialog.open) recordsDialog.close();
  }
  recordsDialog.addEventListener('close', () => recordsOpener?.focus({preventScroll: true}));
  recordsDialog.querySelector('.records-close').addEventListener('click', closeRecordsChoice);

  // A button per player on the list, in the carer's order, then those taken off it.
  function fillRecordsChoice() {
    const {players} = readPlayers();
    const ordered = players.filter((p) => !p.removed).concat(players.filter((p) => p.removed));
    $('records-players').replaceChildren(
      ...ordered.map((player) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.player = player.id;
        button.textContent = player.removed ? player.name + ' (목록에서 뺀 분)' : player.name;
        button.addEventListener('click', () =>
          recordsMode === 'report' ? showPlayerReport(player) : downloadPlayer(player),
        );
        return button;
      }),
    );
  }
  const RECORDS_TEXTS = {
    download: [
      '누구의 기록을 내려받을까요?',
      '한 분을 고르시면 그분의 기록 파일을, ‘모두’를 ' +
        '고르시면 모든 분의 기록을 묶은 파일 하나를 내려받습니다.',
      '모두',
    ],
    report: [
      '누구의 기록을 볼까요?',
      '한 분을 고르시면 그분의 기록 보고서를, ‘모든 분 한눈에’를 ' +
        '고르시면 모든 분을 한 쪽에 모은 보고서를 새 탭에 엽니다.',
      '모든 분 한눈에',
    ],
  };
  function openRecordsChoice(mode, opener) {
    recordsMode = mode;
    recordsOpener = opener;
    const [title, note, all] = RECORDS_TEXTS[mode];
    $('records-title').textContent = title;
    $('records-note').textContent = note;
    $('records-all').textContent = all;
    fillRecordsChoice();
    recordsDialog.showModal();
    $('records-all').focus();
  }

  // One player's files, named as the desktop names them in the player's folder, so that the
  // report finds the answers beside the sessions.
  async function downloadPlayer(player) {
    const records = await playerRecords(player.id);
    closeRecordsChoice();
    const whose = '‘' + player.name + '’ 님의 ';
    if (!records.sessions && !records.answers) {
      showMenuStatus(
        records.whole
          ? whose + '기록이 아직 없습니다.'
          : '답 기록을 읽지 못했습니다. 잠시 뒤 다시 눌러 주세요.',
      );
      return;
    }
    if (records.sessions) offerFile(sessionLog().fileName, records.sessions);
    if (records.answers) offerFile(answerLog().fileName, records.answers);
    if (!records.whole) {
      showMenuStatus(
        whose +
          '답 기록을 모두 읽어 오지 못해 이 창에 있는 답만 내려받았습니다. ' +
          '잠시 뒤 다시 눌러 주세요.',
      );
    } else {
      showMenuStatus(
        whose +
          (records.sessions && records.answers
            ? '기록 파일 두 개를 내려받았습니다.'
            : '기록 파일을 내려받았습니다.'),
      );
    }
  }

  // Every record in one zip file laid out as the desktop's log folder: the players file, the
  // records made before players existed, and a folder per player (removed ones too) with their
  // logs and their own settings.
  async function downloadAll() {
    const reading = readPlayers();
    const files = [];
    let whole = true;
    const add = (name, text) => {
      if (text) files.push({name, text});
    };
    if (reading.text) add('players.csv', reading.text);
    for (const player of [{id: ''}].concat(reading.players)) {
      const records = await playerRecords(player.id);
      whole = whole && records.whole;
      const folder = player.id ? player.id + '/' : '';
      add(folder + sessionLog().fileName, records.sessions);
      add(folder + answerLog().fileName, records.answers);
      if (player.id) add(folder + 'settings.ini', storedText(SETTINGS_KEY + '.' + player.id));
    }
    closeRecordsChoice();
    const name = sessionLog().fileName.replace(/_sessions\.csv$/, '') + '_records.zip';
    offerBlob(name, zipFiles(files));
    showMenuStatus(
      whole
        ? '모든 분의 기록을 파일 하나로 묶어 내려받았습니다.'
        : '답 기록을 모두 읽어 오지 못해 이 창에 있는 답만 묶었습니다. ' +
            '잠시 뒤 다시 눌러 주세요.',
    );
  }
  $('records-all').addEventListener('click', () =>
    recordsMode === 'report' ? showOverview() : downloadAll(),
  );

  // A zip file (no compression, UTF-8 names) of {name, text} files, as a Blob.
  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n += 1) {
      let c = n;
      for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }
  function zipFiles(files) {
    const encoder = new TextEncoder();
    const now = new Date();
    const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const date = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    const parts = [];
    const central = [];
    let offset = 0;
    for (const file of files) {
      const name = encoder.encode(file.name);
      const data = encoder.encode(file.text);
      const crc = crc32(data);
      // Version 2.0, UTF-8 names (bit 11), stored, the time, the CRC and both sizes.
      const fields = (view, at) => {
        view.setUint16(at, 20, true);
        view.setUint16(at + 2, 0x0800, true);
        view.setUint16(at + 4, 0, true);
        view.setUint16(at + 6, time, true);
        view.setUint16(at + 8, date, true);
        view.setUint32(at + 10, crc, true);
        view.setUint32(at + 14, data.length, true);
        view.setUint32(at + 18, data.length, true);
        view.setUint16(at + 22, name.length, true);
      };
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      fields(local, 4);
      parts.push(local, name, data);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, 20, true);
      fields(entry, 6);
      entry.setUint32(42, offset, true);
      central.push(entry, name);
      offset += 30 + name.length + data.length;
    }
    let size = 0;
    for (const part of central) size += part.byteLength;
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end], {type: 'application/zip'});
  }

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

  // ---- The game's own texts and the carer's settings ----------------------------------------

  // Calls into the game's module; null when it is not running or the call fails.
  function callGame(name, returns, types = [], args = []) {
    try {
      return window.Module.ccall(name, returns, types, args);
    } catch (e) {
      return null;
    }
  }

  // The dialogs' headings by the kicker the state object names them with, and the guide's text
  // (the state object carries neither). Asked for once the game runs.
  let pageTexts = null;
  function gameTexts() {
    if (!pageTexts) {
      const text = callGame('game_page_texts', 'string');
      const parsed = text ? JSON.parse(text) : {};
      if (parsed.headings) pageTexts = parsed;
    }
    return pageTexts || {headings: {}};
  }

  // The settings file's text, kept in the page's storage under this key; the game reads it
  // through its own file reader at start, on a save and when another tab saves.
  const SETTINGS_KEY = 'karubin.settings';
  function storedSettings() {
    try {
      return window.localStorage.getItem(SETTINGS_KEY);
    } catch (e) {
      return null;
    }
  }
  window.addEventListener('storage', (e) => {
    if (e.key && e.key.startsWith(SETTINGS_KEY + '.'))
      playerSettingsChanged(e.key.slice(SETTINGS_KEY.length + 1));
    if (e.key === SETTINGS_KEY || e.key === null) {
      callGame('game_apply_settings', null, ['string'], [storedSettings() || '']);
    }
  });

  const settingsDialog = $('settings');
  const settingsForm = $('settings-form');
  const settingsStatus = $('settings-status');

  // Reading aloud needs a Korean voice: under that setting the carer reads why this browser
  // cannot read aloud, kept current as the browser's voices arrive.
  const READ_ALOUD_KEY = 'read_aloud';
  function showVoiceNote() {
    const note = document.getElementById('setting-' + READ_ALOUD_KEY + '-voice');
    if (!note) return;
    const reason = window.karubinSpeech.unavailableReason();
    note.hidden = !reason;
    note.textContent = reason;
  }

  // One group of radio buttons per setting, its choices in the game's order (the first is the
  // default), the choice the game plays with now checked.
  // Whose settings the dialog shows: '' the device's, else a player's id. A player without
  // settings of their own is shown the device's, which they play with.
  let settingsWhose = '';
  const playerSettingsKey = (id) => SETTINGS_KEY + '.' + id;
  function fillSettings() {
    const own = settingsWhose ? storedText(playerSettingsKey(settingsWhose)) : null;
    const text = settingsWhose
      ? callGame('game_settings_rows_for', 'string', ['string'], [own ?? storedSettings() ?? ''])
      : callGame('game_settings_rows', 'string');
    const rows = text ? JSON.parse(text).rows : [];
    $('settings-rows').replaceChildren(
      ...rows.map((row) => {
        const group = document.createElement('fieldset');
        group.className = 'setting';
        group.dataset.key = row.key;
        const legend = document.createElement('legend');
        legend.textContent = row.label;
        const explanation = document.createElement('p');
        explanation.id = 'setting-' + row.key + '-explanation';
        explanation.textContent = row.explanation;
        group.setAttribute('aria-describedby', explanation.id);
        const choices = document.createElement('div');
        choices.className = 'setting-choices';
        row.choices.forEach((choice, k) => {
          const label = document.createElement('label');
          const input = document.createElement('input');
          input.type = 'radio';
          input.name = 'setting-' + row.key;
          input.value = choice.word;
          input.checked = k === row.choice;
          const name = document.createElement('span');
          name.textContent = choice.label;
          label.append(input, name);
          choices.appendChild(label);
        });
        group.append(legend, explanation, choices);
        if (row.key === READ_ALOUD_KEY) {
          const note = document.createElement('p');
          note.id = 'setting-' + row.key + '-voice';
          note.className = 'setting-voice';
          explanation.after(note);
          group.setAttribute('aria-describedby', explanation.id + ' ' + note.id);
        }
        return group;
      }),
    );
    showVoiceNote();
  }

  // The choice of whose settings, shown only with players on the list.
  function fillWhose() {
    const active = readPlayers().players.filter((p) => !p.removed);
    if (!active.some((p) => p.id === settingsWhose)) settingsWhose = '';
    $('settings-whose').hidden = active.length === 0;
    const choices = [{id: '', name: '이 기기 (모든 분)'}].concat(active);
    $('settings-whose-choices').replaceChildren(
      ...choices.map((choice) => {
        const label = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = 'settings-whose';
        input.value = choice.id;
        input.checked = choice.id === settingsWhose;
        const name = document.createElement('span');
        name.textContent = choice.name;
        label.append(input, name);
        return label;
      }),
    );
    $('settings-whose-reset').hidden =
      !settingsWhose || storedText(playerSettingsKey(settingsWhose)) === null;
  }
  $('settings-whose-choices').addEventListener('change', (e) => {
    settingsWhose = e.target.value;
    settingsStatus.textContent = '';
    fillSettings();
    fillWhose();
    settingsForm.querySelector('input[name="settings-whose"]:checked')?.focus();
  });
  // A player's own settings given up: they play with the device's again.
  $('settings-whose-reset').addEventListener('click', () => {
    const id = settingsWhose;
    try {
      window.localStorage.removeItem(playerSettingsKey(id));
    } catch (e) {
      settingsStatus.textContent = '이 브라우저의 저장소를 쓰지 못했습니다.';
      return;
    }
    playerSettingsChanged(id);
    fillSettings();
    fillWhose();
    settingsStatus.textContent = '이 분은 이제 이 기기의 설정으로 합니다.';
    settingsForm.querySelector('input[name="settings-whose"]:checked')?.focus();
  });

  // A player's own settings (null: none) to the game, which reads them when that player plays.
  function playerSettingsChanged(id) {
    callGame(
      'game_player_settings',
      null,
      ['string', 'string'],
      [id, storedText(playerSettingsKey(id))],
    );
  }

  // What the dialog scrolls into view (a focused choice) stays clear of its buttons' bar.
  const settingsButtons = settingsForm.querySelector('.modal-buttons');
  new ResizeObserver(() => {
    settingsDialog.style.scrollPaddingBottom = settingsButtons.offsetHeight + HUD_GAP + 'px';
  }).observe(settingsButtons);

  function closeSettings() {
    if (settingsDialog.open) settingsDialog.close();
  }
  settingsDialog.addEventListener('close', () => $('settings-button').focus({preventScroll: true}));
  for (const button of document.querySelectorAll('.settings-close')) {
    button.addEventListener('click', closeSettings);
  }
  $('settings-button').addEventListener('click', () => {
    $('settings-confirm').hidden = false;
    settingsForm.hidden = true;
    settingsStatus.textContent = '';
    settingsDialog.showModal();
    $('settings-open').focus();
  });
  $('settings-open').addEventListener('click', () => {
    confirmingRemoval = '';
    playersStatus.textContent = '';
    settingsWhose = '';
    fillPlayers();
    fillWhose();
    fillSettings();
    $('settings-confirm').hidden = true;
    settingsForm.hidden = false;
    // A button rather than a name's field, so that a tablet's keyboard does not pop up.
    $('players').querySelector('button:not(:disabled)')?.focus();
  });

  // The chosen words go through the game's own file writer, so the page keeps the very text the
  // desktop writes; the later save of two tabs wins, and the other tab takes it up. The game
  // plays with the new settings even when storage refuses them, and the dialog says so.
  settingsForm.addEventListener('submit', (e) => {
    e.preventDefault();
    const chosen = [...$('settings-rows').querySelectorAll('input:checked')]
      .map((input) => input.name.slice('setting-'.length) + ' = ' + input.value + '\n')
      .join('');
    const text = callGame('game_settings_file_text', 'string', ['string'], [chosen]);
    if (text === null) {
      settingsStatus.textContent = '설정을 게임에 전하지 못했습니다. 페이지를 다시 열어 주세요.';
      return;
    }
    if (settingsWhose) {
      const id = settingsWhose;
      try {
        window.localStorage.setItem(playerSettingsKey(id), text);
      } catch (error) {
        settingsStatus.textContent = '이 브라우저에 설정을 저장하지 못했습니다.';
        return;
      }
      playerSettingsChanged(id);
      closeSettings();
      const player = readPlayers().players.find((p) => p.id === id);
      showMenuStatus('‘' + (player ? player.name : id) + '’ 님의 설정을 저장했습니다.');
      return;
    }
    callGame('game_apply_settings', null, ['string'], [text]);
    try {
      window.localStorage.setItem(SETTINGS_KEY, text);
    } catch (error) {
      settingsStatus.textContent =
        '이 브라우저에 설정을 저장하지 못했습니다. 이 창을 닫을 때까지만 ' +
        '바뀐 설정으로 합니다.';
      return;
    }
    closeSettings();
    showMenuStatus('설정을 저장했습니다.');
  });

  // ---- The players list ----------------------------------------------------------------------

  // The players file's text (the desktop's players.csv) is kept under this key, read and written
  // through the game's own reader and writer. A player's records and own settings are kept under
  // the records' and the settings' keys followed by "." and the player's id.
  const PLAYERS_KEY = 'karubin.players';
  function storedText(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }
  // What the game's reader understood of the stored list, with the text itself.
  function readPlayers() {
    const text = storedText(PLAYERS_KEY);
    const json = callGame('game_players_read', 'string', ['string'], [text || '']);
    const reading = json
      ? JSON.parse(json)
      : {players: [], damaged: false, warnings: [], maxPlayers: 50, maxNameCharacters: 20};
    return {...reading, text};
  }
  const playersFileText = (players) =>
    callGame(
      'game_players_file_text',
      'string',
      ['string'],
      [
        players
          .map((p) => p.id + '\t' + p.name + '\t' + (p.removed ? 'removed' : 'active'))
          .join('\n'),
      ],
    );

  // A list the game's reader could not wholly understand is never written over: its text is
  // first kept under "karubin.players.damaged-YYYYMMDD-HHMMSS" (as the desktop renames its file),
  // then the rows understood are stored. Done when the game starts and before any change.
  let playersKeptAside = '';
  function keepDamagedPlayersAside(reading) {
    if (!reading.damaged || reading.text === null) return true;
    const pad = (n) => String(n).padStart(2, '0');
    const now = new Date();
    const stamp =
      now.getFullYear() +
      pad(now.getMonth() + 1) +
      pad(now.getDate()) +
      '-' +
      pad(now.getHours()) +
      pad(now.getMinutes()) +
      pad(now.getSeconds());
    let key = PLAYERS_KEY + '.damaged-' + stamp;
    for (let n = 2; storedText(key) !== null; n += 1)
      key = PLAYERS_KEY + '.damaged-' + stamp + '-' + n;
    for (const warning of reading.warnings) console.error(warning);
    const text = playersFileText(reading.players);
    if (text === null) return false;
    try {
      window.localStorage.setItem(key, reading.text);
      window.localStorage.setItem(PLAYERS_KEY, text);
    } catch (e) {
      return false;
    }
    console.error('players list kept aside under ' + key);
    playersKeptAside = key;
    return true;
  }

  // The ids the page's storage holds anything under (records, settings, a player's kept log),
  // so that a new player never takes the id of somebody whose records are kept.
  async function takenPlayerIds() {
    const ids = new Set();
    const idAfter = (name, prefix) => {
      if (!name || !name.startsWith(prefix + '.')) return;
      const match = /^p[0-9]{4,19}(?![0-9])/.exec(name.slice(prefix.length + 1));
      if (match) ids.add(match[0]);
    };
    const prefixes = [SETTINGS_KEY];
    if (sessionLog()) prefixes.push(window.__breloSessionLogs.baseKey);
    if (answerLog()) prefixes.push(answerLog().fileName);
    try {
      for (let i = 0; i < window.localStorage.length; i += 1) {
        for (const prefix of prefixes) idAfter(window.localStorage.key(i), prefix);
      }
    } catch (e) {}
    try {
      for (const db of await indexedDB.databases()) idAfter(db.name, answerLog()?.fileName);
    } catch (e) {}
    return [...ids];
  }

  // The texts of the lists kept aside, whose ids stay taken.
  function keptPlayersTexts() {
    const texts = [];
    try {
      for (let i = 0; i < window.localStorage.length; i += 1) {
        const key = window.localStorage.key(i);
        if (key && key.startsWith(PLAYERS_KEY + '.damaged-')) texts.push(storedText(key) || '');
      }
    } catch (e) {}
    return texts;
  }

  const playersStatus = $('players-status');
  // The player whose removal waits for the carer's yes.
  let confirmingRemoval = '';

  // The players on the list, each with their name to change and the buttons that move them or
  // take them off it; a removal asks first.
  function fillPlayers(focus) {
    const reading = readPlayers();
    const active = reading.players.filter((p) => !p.removed);
    $('players-list').replaceChildren(
      ...active.map((player, k) => {
        const item = document.createElement('li');
        item.dataset.id = player.id;
        const name = document.createElement('input');
        name.type = 'text';
        name.value = player.name;
        name.autocomplete = 'off';
        name.spellcheck = false;
        name.setAttribute('aria-label', k + 1 + '번째 분의 이름');
        item.appendChild(name);
        const button = (op, label, spoken) => {
          const b = document.createElement('button');
          b.type = 'button';
          b.dataset.op = op;
          b.textContent = label;
          if (spoken) b.setAttribute('aria-label', spoken);
          item.appendChild(b);
          return b;
        };
        if (confirmingRemoval === player.id) {
          const question = document.createElement('p');
          question.textContent =
            '‘' + player.name + '’ 님을 목록에서 빼시겠어요? 기록은 지우지 않습니다.';
          item.appendChild(question);
          button('remove-yes', '빼기');
          button('remove-no', '그만두기');
          return item;
        }
        button('rename', '이름 바꾸기', '‘' + player.name + '’ 님 이름 바꾸기');
        button('up', '위로', '‘' + player.name + '’ 님을 위로').disabled = k === 0;
        button('down', '아래로', '‘' + player.name + '’ 님을 아래로').disabled =
          k === active.length - 1;
        button('remove', '빼기', '‘' + player.name + '’ 님을 목록에서 빼기');
        return item;
      }),
    );
    const full = active.length >= reading.maxPlayers;
    $('player-add').disabled = full;
    $('player-name').disabled = full;
    if (full)
      playersStatus.textContent =
        '이용하시는 분은 ' + reading.maxPlayers + '분까지 적어 둘 수 있습니다.';
    if (playersKeptAside && !playersStatus.textContent) {
      playersStatus.textContent =
        '저장된 목록에 알아볼 수 없는 줄이 있어, 원래 글을 ‘' +
        playersKeptAside +
        '’에 따로 보관하고 알아본 분들만 적어 두었습니다.';
    }
    if (focus) {
      const [id, op] = focus;
      const item = $('players-list').querySelector('li[data-id="' + id + '"]');
      // A player moved to either end keeps the focus on the button that still moves them.
      const other = {up: 'down', down: 'up'}[op];
      const enabled = (name) => item.querySelector('[data-op="' + name + '"]:not(:disabled)');
      const target =
        item && (enabled(op) || (other && enabled(other)) || item.querySelector('input'));
      (target || $('player-name')).focus();
    }
  }

  // One change to the list as storage holds it now (another tab may have changed it since this
  // one showed it): `change` edits the players and returns what to say, or {refused: text}.
  // Stored at once; the game takes the new list up.
  function changePlayers(change, focus) {
    const reading = readPlayers();
    if (!keepDamagedPlayersAside(reading)) {
      playersStatus.textContent = '이 브라우저에 목록을 저장하지 못했습니다.';
      return false;
    }
    const players = reading.players.map((p) => ({...p}));
    const said = change(players, reading);
    if (typeof said !== 'string') {
      playersStatus.textContent = said.refused;
      return false;
    }
    const text = playersFileText(players);
    if (text === null) {
      playersStatus.textContent = '목록을 게임에 전하지 못했습니다. 페이지를 다시 열어 주세요.';
      return false;
    }
    try {
      window.localStorage.setItem(PLAYERS_KEY, text);
    } catch (e) {
      playersStatus.textContent =
        '이 브라우저에 목록을 저장하지 못했습니다. 바꾼 내용은 남지 않습니다.';
      return false;
    }
    playersChanged();
    playersStatus.textContent = '';
    fillPlayers(focus);
    const whose = settingsWhose;
    fillWhose();
    if (whose !== settingsWhose) fillSettings();
    playersStatus.textContent = said;
    return true;
  }

  // A typed name as it would be kept, or {refused} when it cannot be: empty, or a name that looks
  // like somebody else's on the list (the chooser's buttons must tell them apart). The game's
  // own rules decide, on the list as storage holds it now (`reading`): the same characters typed
  // whole or in parts are one name, and a name is counted in the characters a reader sees.
  function checkedName(typed, reading, id) {
    const json = callGame(
      'game_player_name_check',
      'string',
      ['string', 'string', 'string'],
      [reading.text || '', typed, id],
    );
    const checked = json ? JSON.parse(json) : {name: '', cut: false, taken: false};
    if (!checked.name) return {refused: '이름을 적어 주세요.'};
    if (checked.taken) {
      return {
        refused: '‘' + checked.name + '’ 님은 이미 목록에 있습니다. 다른 이름으로 구별해 주세요.',
      };
    }
    return {name: checked.name, cut: checked.cut};
  }

  async function addPlayer() {
    const input = $('player-name');
    // Taken before the wait: the carer may type the next name meanwhile.
    const typed = input.value;
    // The ids storage holds records under, and the lists kept aside: an id in either is never
    // given again.
    const taken = (await takenPlayerIds()).concat(keptPlayersTexts()).join('\n');
    const added = changePlayers((players, reading) => {
      if (players.filter((p) => !p.removed).length >= reading.maxPlayers) {
        return {refused: '이용하시는 분은 ' + reading.maxPlayers + '분까지 적어 둘 수 있습니다.'};
      }
      const checked = checkedName(typed, reading, '');
      if (checked.refused) return checked;
      // The stored text as it is: ids in rows the reader did not understand count too.
      const id = callGame(
        'game_players_next_id',
        'string',
        ['string', 'string'],
        [reading.text || '', taken],
      );
      players.push({id, name: checked.name, removed: false});
      return (
        '‘' +
        checked.name +
        '’ 님을 목록에 더했습니다.' +
        (checked.cut ? ' 이름이 길어 앞의 ' + reading.maxNameCharacters + '자만 적었습니다.' : '')
      );
    });
    if (added && input.value === typed) input.value = '';
    input.focus();
  }

  function playerOp(item, op) {
    const id = item.dataset.id;
    const find = (players) => players.findIndex((p) => p.id === id);
    const gone = {refused: '다른 창에서 목록이 바뀌었습니다. 다시 골라 주세요.'};
    if (op === 'remove' || op === 'remove-no') {
      confirmingRemoval = op === 'remove' ? id : '';
      fillPlayers([id, op === 'remove' ? 'remove-no' : 'remove']);
      return;
    }
    if (op === 'remove-yes') {
      confirmingRemoval = '';
      changePlayers(
        (players) => {
          const at = find(players);
          if (at < 0 || players[at].removed) return gone;
          players[at].removed = true;
          return (
            '‘' +
            players[at].name +
            '’ 님을 목록에서 뺐습니다. 그동안의 기록은 지우지 않았으니 ' +
            '‘기록 내려받기’에서 그대로 받으실 수 있습니다.'
          );
        },
        ['', ''],
      );
      return;
    }
    if (op === 'rename') {
      const typed = item.querySelector('input').value;
      changePlayers(
        (players, reading) => {
          const at = find(players);
          if (at < 0 || players[at].removed) return gone;
          const checked = checkedName(typed, reading, id);
          if (checked.refused) return checked;
          players[at].name = checked.name;
          return (
            '이름을 ‘' +
            checked.name +
            '’(으)로 바꿨습니다. 그동안의 기록도 이 이름으로 이어집니다.'
          );
        },
        [id, 'input'],
      );
      return;
    }
    // Up or down past the next player still on the list; removed ones keep their places.
    changePlayers(
      (players) => {
        const at = find(players);
        if (at < 0 || players[at].removed) return gone;
        const step = op === 'up' ? -1 : 1;
        let other = at + step;
        while (other >= 0 && other < players.length && players[other].removed) other += step;
        if (other < 0 || other >= players.length) return gone;
        [players[at], players[other]] = [players[other], players[at]];
        return (
          '‘' + players[other].name + '’ 님을 ' + (op === 'up' ? '위로' : '아래로') + ' 옮겼습니다.'
        );
      },
      [id, op],
    );
  }

  $('player-add').addEventListener('click', addPlayer);
  $('players-list').addEventListener('click', (e) => {
    const button = e.target.closest('button[data-op]');
    if (button) playerOp(button.closest('li'), button.dataset.op);
  });
  // Return in a name adds or renames rather than saving the settings, unless it only ends the
  // composing of a Hangul syllable.
  $('players').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing || e.target.tagName !== 'INPUT') return;
    e.preventDefault();
    if (e.target.id === 'player-name') addPlayer();
    else playerOp(e.target.closest('li'), 'rename');
  });

  // The list changed here or in another tab: the game plays with it from its next start of a
  // game, and an open dialog shows it.
  function playersChanged() {
    callGame('game_apply_players', null, ['string'], [storedText(PLAYERS_KEY) || '']);
  }
  window.addEventListener('storage', (e) => {
    if (e.key !== PLAYERS_KEY && e.key !== null) return;
    playersChanged();
    if (settingsDialog.open && !settingsForm.hidden) {
      fillPlayers();
      const whose = settingsWhose;
      fillWhose();
      if (whose !== settingsWhose) fillSettings();
    }
    if (recordsDialog.open) fillRecordsChoice();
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

  // ---- Reading aloud -----------------------------------------------------------------------

  // window.karubinSpeech: the game's voice (platform/web/web_speech_voice.cpp) over the Web
  // Speech API. Chrome's list of voices starts empty and fills later, so the Korean voice is
  // looked for again on every "voiceschanged"; the game asks available() as it draws, and the
  // page's "듣기" shows or hides at once. Nothing here waits: the browser speaks on its own time.
  const SPEECH_LANG = 'ko-KR';
  const SPEECH_RATE = 0.9; // a little slower than the voice's own pace, as a counsellor reads
  const synth = window.speechSynthesis || null;
  let koreanVoice = null;

  // Local voices first (they need no network), then ko-KR before another Korean tag. Tags come
  // as "ko-KR" or, on Android, "ko_KR"; "kok" (Konkani) is not Korean.
  function koreanRank(voice) {
    const lang = String(voice.lang || '')
      .replace('_', '-')
      .toLowerCase();
    if (!/^ko(-|$)/.test(lang)) return 0;
    return 1 + (lang === 'ko-kr' ? 1 : 0) + (voice.localService ? 2 : 0);
  }
  function findKoreanVoice() {
    let voices = [];
    try {
      voices = synth ? synth.getVoices() : [];
    } catch (e) {
      voices = [];
    }
    let best = null;
    let bestRank = 0;
    for (const voice of voices) {
      const rank = koreanRank(voice);
      if (rank > bestRank) [best, bestRank] = [voice, rank];
    }
    return best;
  }

  // A later speak() or stop() wins over a speak() whose turn has not come yet.
  let speechTurn = 0;
  // A text handed over whose turn has not come yet.
  let speechWaiting = false;
  function stopSpeaking() {
    speechTurn += 1;
    speechWaiting = false;
    try {
      if (synth) synth.cancel();
    } catch (e) {
      // A browser that cannot cancel has nothing to cancel.
    }
  }
  // Each sentence of the text (the game ends the question and each answer with one) is an
  // utterance of its own, said one after the other: no utterance long enough for a browser to
  // cut it off partway, as Chrome has done to long texts of its network voices.
  function startSpeaking(text) {
    const voice = koreanVoice;
    if (!voice) return;
    // Chrome can stay paused after the page was out of sight.
    if (synth.paused) synth.resume();
    for (const sentence of String(text)
      .replace(/([.?!])\s+/g, '$1\n')
      .split('\n')) {
      if (!sentence.trim()) continue;
      const utterance = new window.SpeechSynthesisUtterance(sentence.trim());
      utterance.voice = voice;
      utterance.lang = SPEECH_LANG;
      utterance.rate = SPEECH_RATE;
      synth.speak(utterance);
    }
  }

  window.karubinSpeech = {
    available: () => koreanVoice !== null,
    // Why there is nothing to listen to, for the carer's settings; empty when there is.
    unavailableReason() {
      if (koreanVoice) return '';
      if (!synth || !window.SpeechSynthesisUtterance) {
        return '이 브라우저는 글을 소리 내어 읽어 주지 못합니다.';
      }
      return '이 브라우저에서 쓸 수 있는 한국어 음성이 없습니다.';
    },
    // What was being said stops at once; the new text starts after this call has returned, so
    // that a frame of the game never waits on the browser's speech (and Chrome, which can drop
    // an utterance given in the same task as a cancel, hears it in the next).
    speak(text) {
      if (!koreanVoice) return;
      stopSpeaking();
      const turn = speechTurn;
      speechWaiting = true;
      setTimeout(() => {
        if (turn !== speechTurn) return;
        speechWaiting = false;
        try {
          startSpeaking(text);
        } catch (e) {
          // A voice that fails says nothing; the game goes on.
        }
      }, 0);
    },
    stop: stopSpeaking,
    // Whether the last text is still being said, or waits to be.
    speaking() {
      try {
        return koreanVoice !== null && (speechWaiting || Boolean(synth && synth.speaking));
      } catch (e) {
        return false;
      }
    },
  };

  // The top bar's buttons of the carer's settings: their group takes no room (no gap in the
  // bar) while neither shows.
  const listenButton = $('listen-button');
  const stopButton = $('stop-button');
  function showHudButtons() {
    $('hud-buttons').hidden = listenButton.hidden && stopButton.hidden;
    hud.classList.toggle('listening', !listenButton.hidden);
  }
  let listenLabel = '';
  function showListen() {
    listenButton.hidden = !listenLabel || !koreanVoice;
    listenButton.textContent = listenLabel;
    showHudButtons();
  }
  function voicesChanged() {
    const had = koreanVoice !== null;
    koreanVoice = findKoreanVoice();
    if (had && !koreanVoice) stopSpeaking();
    showListen();
    showVoiceNote();
    layout();
  }
  if (synth) {
    if (typeof synth.addEventListener === 'function') {
      synth.addEventListener('voiceschanged', voicesChanged);
    } else {
      synth.onvoiceschanged = voicesChanged;
    }
    koreanVoice = findKoreanVoice();
  }
  // Safari on iPhones and iPads speaks only once a page has spoken within a press of the
  // player's, and the game's texts come later, from its frame. The player's first press (with
  // a Korean voice to speak) therefore says an empty, silent utterance, which lets the rest in.
  let speechUnlocked = false;
  function unlockSpeech(e) {
    if (speechUnlocked || !e.isTrusted || !koreanVoice) return;
    speechUnlocked = true;
    try {
      const silent = new window.SpeechSynthesisUtterance('');
      silent.volume = 0;
      synth.speak(silent);
    } catch (error) {
      // Nothing to unlock.
    }
  }
  for (const type of ['click', 'keydown', 'touchend']) {
    window.addEventListener(type, unlockSpeech, {capture: true, passive: true});
  }
  // The voice stops with the page: nothing goes on being read after the player has left.
  window.addEventListener('pagehide', stopSpeaking);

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
  const chooser = $('chooser');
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
      if (back) pendingAction = back.dataset.action;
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
    shownBoxes = state.contentBlocks;
    announceQuestion(state);
    // Keys of the carer's settings, absent when a setting is off.
    const resumeButton = $('resume-button');
    resumeButton.hidden = !state.resumeLabel;
    resumeButton.textContent = state.resumeLabel || '';
    listenLabel = state.listenLabel || '';
    showListen();
    stopButton.hidden = !state.stopLabel;
    stopButton.textContent = state.stopLabel || '';
    showHudButtons();
    // The game's arrows reach these buttons from the answers; the game's ring on one shows on
    // the page's own button.
    stopButton.classList.toggle('game-focus', state.topBarFocus === 'stop');
    listenButton.classList.toggle('game-focus', state.topBarFocus === 'listen');
    document.documentElement.classList.toggle('clear-colours', state.clearColours === true);
    const newToast = toast.textContent !== state.toastText && state.toastText !== '';
    if (toast.textContent !== state.toastText) toast.textContent = state.toastText;
    toastBox = state.toastBox || null;
    // The longer message takes the question's place, as on the desktop.
    const prompt = blocks.firstElementChild;
    if (prompt) prompt.style.visibility = toastBox ? 'hidden' : '';

    modal.hidden = !state.modalVisible;
    if (state.modalVisible) {
      const texts = gameTexts();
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
      if (!menuWasVisible) showMenuStatus('');
      // After the frame that sent this: a game that just ended stores its row after sending.
      setTimeout(askToKeepRecord, 0);
    }
    menuWasVisible = state.menuVisible;
    if (!filesLoaded) {
      filesLoaded = true;
      document.fonts.ready.then(registerWorker);
    }
    layout();
    // A zoomed page scrolled down to the answers brings the message over the question into view.
    const toastTop = toast.getBoundingClientRect().top;
    if (newToast && toastTop < 0) window.scrollTo({top: window.scrollY + toastTop - HUD_GAP});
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
    // The carer's settings as the page keeps them, read by the game at start (null: none).
    settingsText: storedSettings,
    // The players file's text as the page keeps it (null: none).
    playersText: () => storedText(PLAYERS_KEY),
    // A player's own settings (null: none, they play with the device's).
    playerSettingsText: (id) => storedText(SETTINGS_KEY + '.' + id),
  };

  // ---- Working offline -------------------------------------------------------------------

  // The worker keeps this build's files for visits without the network (service-worker.js).
  // It is registered once this page has every file it needs (the module is running and the
  // font is loaded), so that it does not compete with them on a first visit. A newer build,
  // which the browser looks for after visits, installs beside this one and waits; it is let
  // take over only at that point too, so that this page never gets a file of the other build.
  // The next opening of the page is the new build.
  // Service workers need a secure context: HTTPS, or localhost and 127.0.0.1.
  const workers =
    'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  let filesLoaded = false;
  let registration = null;
  function offerUpdate() {
    if (registration && registration.waiting && workers.controller) {
      registration.waiting.postMessage('update-now');
    }
  }
  function registerWorker() {
    if (!workers) return;
    workers
      .register('service-worker.js')
      .then((found) => {
        registration = found;
        found.addEventListener('updatefound', () => {
          const installing = found.installing;
          if (installing) installing.addEventListener('statechange', offerUpdate);
        });
        offerUpdate();
      })
      .catch(() => {});
  }

  // Touch screens held upright are asked to turn sideways (page.css).
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) {
    root.classList.add('touch');
  }

  // ---- The game's runtime ------------------------------------------------------------------

  window.Module = {
    canvas,
    // Before the game starts and reads the players list: a damaged one is kept aside first.
    onRuntimeInitialized: () => keepDamagedPlayersAside(readPlayers()),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  canvas.focus({preventScroll: true});
})();
