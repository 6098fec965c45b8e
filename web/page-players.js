// The players list in the settings dialog, kept in the page's storage as the players file's
// text and read and written through the game's own reader and writer.
'use strict';

(function (page) {
  const {
    sessionLog,
    answerLog,
    $,
    settingsDialog,
    settingsForm,
    recordsDialog,
    playersStatus,
    callGame,
    SETTINGS_KEY,
    PLAYERS_KEY,
    storedText,
  } = page;
  Object.assign(page, {readPlayers, fillPlayers, keepDamagedPlayersAside});

  // ---- The players list ----------------------------------------------------------------------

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
  // first kept under "<players key>.damaged-YYYYMMDD-HHMMSS" (as the desktop renames its file),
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
        if (page.confirmingRemoval === player.id) {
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
    const whose = page.settingsWhose;
    page.fillWhose();
    if (whose !== page.settingsWhose) page.fillSettings();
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
      page.confirmingRemoval = op === 'remove' ? id : '';
      fillPlayers([id, op === 'remove' ? 'remove-no' : 'remove']);
      return;
    }
    if (op === 'remove-yes') {
      page.confirmingRemoval = '';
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
      const whose = page.settingsWhose;
      page.fillWhose();
      if (whose !== page.settingsWhose) page.fillSettings();
    }
    if (recordsDialog.open) page.fillRecordsChoice();
  });
})(window.__breloPage);
