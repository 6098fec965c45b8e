// The page's layout: the stage, the top bar and the message after an answer placed in the
// window, window.__breloCanvasMetrics kept current, and the pointer's last press.
'use strict';

(function (page) {
  const {
    SCREEN_W,
    SCREEN_H,
    BOARD_TOP,
    HUD_TOP,
    HUD_GAP,
    RING_WIDTH,
    root,
    game,
    stage,
    canvas,
    ring,
    hud,
    toast,
  } = page;
  Object.assign(page, {layout});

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
  function placeToast() {
    const s = toast.style;
    const {left, top, scale} = placed;
    toast.classList.toggle('over-board', Boolean(page.toastBox));
    if (page.toastBox) {
      s.position = 'absolute';
      s.bottom = 'auto';
      s.left = left + page.toastBox.x * scale + 'px';
      s.top = top + page.toastBox.y * scale + 'px';
      s.width = page.toastBox.w * scale + 'px';
      s.height = page.toastBox.h * scale + 'px';
      for (let size = 40; size >= 12; size -= 2) {
        s.fontSize = size + 'px';
        if (toast.scrollHeight <= toast.clientHeight && toast.scrollWidth <= toast.clientWidth)
          break;
      }
      return;
    }
    for (const key of ['width', 'height', 'fontSize']) s[key] = '';
    if (page.shownBoxes.length < 2 || !toast.textContent) {
      for (const key of ['left', 'top', 'bottom', 'position']) s[key] = '';
      return;
    }
    const [prompt, ...answerBoxes] = page.shownBoxes;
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
})(window.__breloPage);
