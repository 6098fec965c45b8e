// The players file on disk: read once when the game starts, written whole (beside the old one,
// then renamed over it) whenever the carer changes the list. A file that cannot be understood
// is never written over: it is renamed aside first, so that nothing a carer typed is lost.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/players/players_file.h"

namespace family {

struct PlayersLoad {
    // The players understood, removed ones included, in the carer's order.
    std::vector<Player> players;
    // One line for each thing worth telling the carer on stderr (a row not understood, a file
    // that could not be read, where a damaged file was put aside).
    std::vector<std::string> warnings;
    // Where a damaged players file now lies (renamed aside), when it was.
    std::optional<std::filesystem::path> kept_aside;
};

// Reads `log_dir`/players.csv. No file: no players and no warning (the game as it always was).
// A damaged file is renamed to players.csv.damaged-YYYYMMDD-HHMMSS (a number added when that
// exists) and the rows that were understood are kept. Never throws.
PlayersLoad load_players(const std::filesystem::path& log_dir);

// Writes the list whole, atomically. The reason in the system's words when it could not.
std::optional<std::string> save_players(const std::filesystem::path& log_dir,
                                        const std::vector<Player>& players);

// The folder names in `log_dir` that have the form of player ids (so a new id never takes one).
std::vector<std::string> player_folders_in(const std::filesystem::path& log_dir);

// A player's own carer settings file: `log_dir`/id/settings.ini. A player without one plays
// with the device's settings.
std::filesystem::path player_settings_file(const std::filesystem::path& log_dir,
                                           const Player& player);

}  // namespace family
