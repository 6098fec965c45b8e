// The session and answer records: the report, the downloads (one player's files or everybody's
// in one zip file), the notes when storage refused rows, and the browser asked to keep them.
'use strict';

(function (page) {
  const {sessionLog, answerLog, $, recordsDialog, SETTINGS_KEY, PLAYERS_KEY, storedText, exported} =
    page;
  Object.assign(page, {showMenuStatus, fillRecordsChoice, askToKeepRecord});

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
    page.layout();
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
    if (page.readPlayers().players.length > 0) {
      openRecordsChoice('report', $('report-button'));
      return;
    }
    await answerRecord();
    let html = null;
    try {
      html = window.Module.UTF8ToString(window.Module['_' + exported('report_html')]());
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
        : callWithTexts(exported('player_report_html'), [
            storedText(PLAYERS_KEY) || '',
            player.id,
            records.sessions,
            records.answers,
          ]);
    openReport(html, '‘' + player.name + '’ 님의 기록이 아직 없습니다.');
  }

  // Every player on one page, with the records made before players existed.
  async function showOverview() {
    const reading = page.readPlayers();
    const all = [];
    for (const id of [''].concat(reading.players.map((p) => p.id))) {
      all.push([id, await playerRecords(id)]);
    }
    closeRecordsChoice();
    for (const [id, records] of all) {
      if (records.sessions === null && records.answers === null) continue;
      callWithTexts(exported('overview_add_records'), [
        id,
        records.sessions || '',
        records.answers,
      ]);
    }
    openReport(
      callWithTexts(exported('overview_html'), [reading.text || '']),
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
    if (page.readPlayers().players.length > 0) {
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
  let recordsMode = 'download';
  let recordsOpener = null;
  function closeRecordsChoice() {
    if (recordsDialog.open) recordsDialog.close();
  }
  recordsDialog.addEventListener('close', () => recordsOpener?.focus({preventScroll: true}));
  recordsDialog.querySelector('.records-close').addEventListener('click', closeRecordsChoice);

  // A button per player on the list, in the carer's order, then those taken off it.
  function fillRecordsChoice() {
    const {players} = page.readPlayers();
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
    const reading = page.readPlayers();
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
    offerBlob(name, page.zipFiles(files));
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
})(window.__breloPage);
