// The host page's side of the game: lays the stage and the page's own boxes out in the window,
// keeps window.__breloCanvasMetrics current, shows what the game's state object describes,
// queues the player's button presses for the game as named actions (window.__breloGameUi),
// offers the session and answer records as a report and as a download and asks the browser to
// keep them, keeps the carer's settings in the page's storage behind a settings dialog, and
// registers the service worker that lets the game open without the network.
// This part, loaded last after page-*.js: the bridge the game calls (window.__breloGameUi), the
// service worker's registration and the game's runtime.
'use strict';

(function (page) {
  const {root, canvas, SETTINGS_KEY, PLAYERS_KEY, storedText} = page;
  Object.assign(page, {moduleRunning});

  window.__breloGameUi = {
    setState(text) {
      page.render(JSON.parse(text));
    },
    consumeAction() {
      const action = page.pendingAction;
      page.pendingAction = '';
      return action;
    },
    focusCanvas() {
      canvas.focus({preventScroll: true});
    },
    // The carer's settings as the page keeps them, read by the game at start (null: none).
    settingsText: page.storedSettings,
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
  // The module is running: the worker is registered once the font has loaded too.
  function moduleRunning() {
    if (filesLoaded) return;
    filesLoaded = true;
    document.fonts.ready.then(registerWorker);
  }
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
    onRuntimeInitialized: () => page.keepDamagedPlayersAside(page.readPlayers()),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  canvas.focus({preventScroll: true});
})(window.__breloPage);
