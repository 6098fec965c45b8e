// The players a carer keeps on a device: each with a stable id and a name. The id names the
// player's folder of records and fills the answer log's `player` column; the name may hold any
// character a carer types and is only ever shown, never used as a path. The players file lives
// in the log folder, so that whoever reads the records (the report) finds the names beside them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "family/players/player_names.h"

namespace family {

// The players file's name inside the log folder.
inline constexpr std::string_view PLAYERS_FILE_NAME = "players.csv";
inline constexpr std::string_view PLAYERS_FILE_HEADER = "id,name,status";

// At most this many players are on the list at once (removed ones not counted).
inline constexpr int MAX_PLAYERS = 50;

struct Player {
    std::string id;    // "p" and at least four digits: "p0001"
    std::string name;  // as the carer typed it, cleaned by clean_player_name
    // Removed from the list: no longer offered, but the records and the name are kept so that
    // the report still names them.
    bool removed = false;

    friend bool operator==(const Player&, const Player&) = default;
};

// What a players file's text held. Rows in the file's order, which is the carer's order.
struct PlayersReading {
    std::vector<Player> players;
    // One line for each row that was not understood (that row is left out; one whose name is
    // too long or not UTF-8 is kept with the name cleaned).
    std::vector<std::string> warnings;
    // The text is not a players file as this program writes it (a wrong header, a row not
    // understood, an id twice, a name that is not UTF-8 or longer than a name may be): writing
    // the list back would lose what was in it, so the file is to be kept aside, under another
    // name, before a new one is written.
    bool damaged = false;
};

// Reads a players file: the header, then one `id,name,status` row per player (status
// `active` or `removed`), CSV quoting, CR LF or LF, a UTF-8 byte-order mark allowed. Never
// throws; empty text is an empty list and not damaged.
PlayersReading parse_players_file(std::string_view text);

// The file's text: the header and a row per player, CR LF, UTF-8 without a byte-order mark;
// parse_players_file(format_players_file(p)).players == p for players with valid ids and
// cleaned names.
std::string format_players_file(const std::vector<Player>& players);

// Whether `id` has the form the game gives ids: "p" followed by 4 to 19 ASCII digits (every id
// next_player_id can give). Only such ids become folder names.
bool is_player_id(std::string_view id);

// A new id, one past the highest of `players` and of `taken` (folder names met in the log folder,
// so that a lost players file never hands a kept folder to somebody else); ids are never reused.
// Always an id is_player_id accepts: past the largest, the lowest number neither holds.
std::string next_player_id(const std::vector<Player>& players,
                           const std::vector<std::string>& taken = {});

// The player's folder of records inside the log folder: `log_dir` / id.
std::filesystem::path player_log_dir(const std::filesystem::path& log_dir, const Player& player);

// The players still on the list, in order.
std::vector<Player> active_players(const std::vector<Player>& players);

}  // namespace family
