// The ways a desktop game can be ended other than by its window: the terminal hanging up, the
// display going away, Windows ending the session or closing the console. Each one writes the
// open game's row before the process ends.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "family/engine/choice_game.h"
#include "family/logging/session_logger.h"

namespace family {

// How a desktop run ended, and why when it failed.
struct DesktopEntryOutcome {
    enum class Ending {
        CLOSED,        // the window was closed (also by SIGINT, SIGTERM or SIGHUP)
        NO_WINDOW,     // the window could not be opened (no display, no video device...)
        FAILED,        // an error ended the game
        DISPLAY_LOST,  // the connection to the display was lost (X server gone, logout)
    };
    Ending ending = Ending::CLOSED;
    std::string reason;  // SDL's or the error's own words; empty when closed
    // Why the last row that could not be written is missing; none when every row was written.
    std::optional<SessionLogFailure> record_failure;
};

// Tells the player how a run ended and gives the process's exit code.
using LastWords = std::function<int(const DesktopEntryOutcome&)>;

// Watches for those endings while `game` runs in `window`; both must outlive it. An ending
// that leaves time (a hang-up, a console closing, Windows ending the session) is asked of the
// frame loop through end_requested(); one that does not (the display gone) finishes the
// session at once, has `last_words` speak and ends the process with their code.
class SessionEndings {
public:
    SessionEndings(ChoiceGame& game, SDL_Window* window, LastWords last_words);
    ~SessionEndings();
    SessionEndings(const SessionEndings&) = delete;
    SessionEndings& operator=(const SessionEndings&) = delete;

    // True once the process was asked to end; the frame loop then ends as on a window close.
    bool end_requested() const;
    // The loop has ended and the row is written: whoever asked for the ending may go on.
    void ended();

private:
    ChoiceGame& m_game;
    LastWords m_last_words;
    // The system's hooks, one kind per system (session_endings_posix.cpp, _windows.cpp).
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

}  // namespace family
