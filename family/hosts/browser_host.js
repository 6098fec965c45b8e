// The page side of browser_host.cpp, linked into the module with --js-library.
mergeInto(LibraryManager.library, {
  // Hands the page's hiding and leaving to the game (game_page_hidden, game_screen_hidden and
  // game_screen_shown), and tells it at once whether the page is in sight now.
  browser_host_watch_page: function () {
    window.addEventListener('pagehide', function () {
      try {
        _game_page_hidden();
      } catch (e) {}
    });
    // Called at once, not from the next frame: a hidden page gets no frames until it shows.
    const visibility = function () {
      try {
        if (document.hidden) {
          _game_screen_hidden();
        } else {
          _game_screen_shown();
        }
      } catch (e) {}
    };
    document.addEventListener('visibilitychange', visibility);
    visibility();
  },
});
