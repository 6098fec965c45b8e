// The carer's settings on the desktop: the menu's entrance, the confirmation and the settings
// screen, which take the keys and presses while they show, and the file they save to. The engine
// never sees them; the browser build has the page's dialog instead.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/engine/choice_game.h"
#include "family/engine/frame_description.h"
#include "family/hosts/game_window.h"
#include "family/players/players_file.h"
#include "family/settings/settings_screen.h"

namespace family {

class DesktopSettings {
public:
    // The file is the game's config().settings_file; without one nothing is offered. The
    // players list is offered when the game has a log folder (config().session_log_dir). `game`
    // and `window` (where a name's field is, for the input method) must outlive this.
    explicit DesktopSettings(ChoiceGame& game, const GameWindow* window = nullptr);

    // The players as the game read them at start. The list is read again from the log folder
    // each time the settings open; when it differs, on_players_changed hears of it.
    // `said`: the players file's warnings already on stderr, not to be said again.
    void set_players(std::vector<Player> players, std::vector<std::string> said = {});
    // Called with the whole list (removed players included) each time it changed: a change
    // saved here, or one found in the file when the settings open.
    void on_players_changed(std::function<void(const std::vector<Player>&)> listener);

    // The confirmation or the screen shows (only ever over the menu).
    bool active() const;
    // A key or a press, before the game sees it; true when it was the settings' own: everything
    // while they show, and S or a press on the entrance in the menu.
    bool key(SDL_Keycode key);
    bool press_at(core::Point position);
    // Typed text and the input method's composition, for a name's field while it shows.
    bool text_input(std::string_view text);
    bool text_editing(std::string_view composition);
    // Whether a key held down should repeat: Backspace in a name.
    bool repeats(SDL_Keycode key) const;
    // The frame with the entrance drawn into the menu and the settings over it.
    void describe(FrameDescription& frame) const;

    const SettingsScreen& screen() const { return m_screen; }

private:
    bool on_menu() const;
    void open();
    void handle(SettingsRequest request);
    // Saves the players' and the device's files; the settings the device's file holds then, or
    // nothing when a file could not be saved (the screen and standard error say why).
    std::optional<CarerSettings> save_settings();
    // Starts SDL's text input while a name's field shows, with the field's place for the input
    // method's window, and puts it back as it was when the field closes.
    void follow_text_input();

    ChoiceGame& m_game;
    const GameWindow* m_window;
    SettingsScreen m_screen;
    std::optional<std::vector<Player>> m_players;
    // The players file's warnings last said on stderr.
    std::vector<std::string> m_said;
    // The device's and the players' own settings as the screen showed them when it opened.
    CarerSettings m_opened_device;
    std::map<std::string, CarerSettings> m_opened_own;
    std::function<void(const std::vector<Player>&)> m_players_changed;
    bool m_text_input_started = false;
    bool m_text_input_was_active = false;
};

}  // namespace family
