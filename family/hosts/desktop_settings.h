// The carer's settings on the desktop: the menu's entrance, the confirmation and the settings
// screen, which take the keys and presses while they show, and the file they save to. The engine
// never sees them; the browser build has the page's dialog instead.
#pragma once

#include <SDL.h>

#include "family/engine/choice_game.h"
#include "family/engine/frame_description.h"
#include "family/settings/settings_screen.h"

namespace family {

class DesktopSettings {
public:
    // The file is the game's config().settings_file; without one nothing is offered. `game`
    // must outlive this.
    explicit DesktopSettings(ChoiceGame& game);

    // The confirmation or the screen shows (only ever over the menu).
    bool active() const;
    // A key or a press, before the game sees it; true when it was the settings' own: everything
    // while they show, and S or a press on the entrance in the menu.
    bool key(SDL_Keycode key);
    bool press_at(core::Point position);
    // The frame with the entrance drawn into the menu and the settings over it.
    void describe(FrameDescription& frame) const;

    const SettingsScreen& screen() const { return m_screen; }

private:
    bool on_menu() const;
    void open();
    void handle(SettingsRequest request);

    ChoiceGame& m_game;
    SettingsScreen m_screen;
};

}  // namespace family
