// The game's own texts and the carer's settings: the settings dialog, kept in the page's
// storage as the settings file's text, for the device and for each player.
'use strict';

(function (page) {
  const {
    HUD_GAP,
    $,
    settingsDialog,
    settingsForm,
    settingsStatus,
    playersStatus,
    callGame,
    SETTINGS_KEY,
    storedText,
  } = page;
  Object.assign(page, {fillSettings, fillWhose, showVoiceNote, gameTexts, storedSettings});

  // ---- The game's own texts and the carer's settings ----------------------------------------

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

  // Reading aloud needs a Korean voice: under that setting the carer reads why this browser
  // cannot read aloud, kept current as the browser's voices arrive.
  const READ_ALOUD_KEY = 'read_aloud';
  function showVoiceNote() {
    const note = document.getElementById('setting-' + READ_ALOUD_KEY + '-voice');
    if (!note) return;
    const reason = window[page.config.speechGlobal].unavailableReason();
    note.hidden = !reason;
    note.textContent = reason;
  }

  // One group of radio buttons per setting, its choices in the game's order (the first is the
  // default), the choice the game plays with now checked.
  const playerSettingsKey = (id) => SETTINGS_KEY + '.' + id;
  function fillSettings() {
    const own = page.settingsWhose ? storedText(playerSettingsKey(page.settingsWhose)) : null;
    const text = page.settingsWhose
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
    const active = page.readPlayers().players.filter((p) => !p.removed);
    if (!active.some((p) => p.id === page.settingsWhose)) page.settingsWhose = '';
    $('settings-whose').hidden = active.length === 0;
    const choices = [{id: '', name: '이 기기 (모든 분)'}].concat(active);
    $('settings-whose-choices').replaceChildren(
      ...choices.map((choice) => {
        const label = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = 'settings-whose';
        input.value = choice.id;
        input.checked = choice.id === page.settingsWhose;
        const name = document.createElement('span');
        name.textContent = choice.name;
        label.append(input, name);
        return label;
      }),
    );
    $('settings-whose-reset').hidden =
      !page.settingsWhose || storedText(playerSettingsKey(page.settingsWhose)) === null;
  }
  $('settings-whose-choices').addEventListener('change', (e) => {
    page.settingsWhose = e.target.value;
    settingsStatus.textContent = '';
    fillSettings();
    fillWhose();
    settingsForm.querySelector('input[name="settings-whose"]:checked')?.focus();
  });
  // A player's own settings given up: they play with the device's again.
  $('settings-whose-reset').addEventListener('click', () => {
    const id = page.settingsWhose;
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
    page.confirmingRemoval = '';
    playersStatus.textContent = '';
    page.settingsWhose = '';
    page.fillPlayers();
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
    if (page.settingsWhose) {
      const id = page.settingsWhose;
      try {
        window.localStorage.setItem(playerSettingsKey(id), text);
      } catch (error) {
        settingsStatus.textContent = '이 브라우저에 설정을 저장하지 못했습니다.';
        return;
      }
      playerSettingsChanged(id);
      closeSettings();
      const player = page.readPlayers().players.find((p) => p.id === id);
      page.showMenuStatus('‘' + (player ? player.name : id) + '’ 님의 설정을 저장했습니다.');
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
    page.showMenuStatus('설정을 저장했습니다.');
  });
})(window.__breloPage);
