// What a game tells the report library about itself: its key in the session log and the texts
// that name it. The library names no game of its own.
#pragma once

#include <string>

namespace karubin::report {

struct ReportIdentity {
    std::string game_key;  // the game's key in the log, the report's default game
    std::string title;     // the page's title when it is about this game
    std::string program;   // the report program's name, as its messages and help give it
};

}  // namespace karubin::report
