// Reading and writing the players file, and the rules for ids and names.
#include "family/players/players_file.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "family/logging/csv_row.h"

namespace family {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view ACTIVE = "active";
constexpr std::string_view REMOVED = "removed";
constexpr std::size_t MIN_ID_DIGITS = 4;
// Every number of 19 digits fits in 64 bits; next_player_id never writes a longer one.
constexpr std::size_t MAX_ID_DIGITS = 19;

// The id's number; is_player_id(id) must hold.
std::uint64_t id_number(std::string_view id) {
    std::uint64_t number = 0;
    for (char digit : id.substr(1)) number = number * 10 + static_cast<std::uint64_t>(digit - '0');
    return number;
}

std::string id_of_number(std::uint64_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < MIN_ID_DIGITS) digits.insert(0, MIN_ID_DIGITS - digits.size(), '0');
    return "p" + digits;
}

// A piece of the file as a warning quotes it: no control characters, at most 40 bytes.
std::string excerpt(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 40)) out += (c < 0x20 || c == 0x7F) ? '?' : char(c);
    return out;
}

}  // namespace

PlayersReading parse_players_file(std::string_view text) {
    PlayersReading reading;
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::vector<std::string> fields;
    std::size_t count = 0;
    std::size_t line_number = 0;
    bool header_seen = false;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string where = "players file line " + std::to_string(line_number) + ": ";
        if (!header_seen) {
            header_seen = true;
            if (line != PLAYERS_FILE_HEADER) {
                reading.damaged = true;
                reading.warnings.push_back(where +
                                           "not the players file's header: " + excerpt(line));
            }
            continue;
        }
        if (!split_csv_line(line, fields, count) || count != 3) {
            reading.damaged = true;
            reading.warnings.push_back(where + "not a row of three fields: " + excerpt(line));
            continue;
        }
        Player player{fields[0], clean_player_name(fields[1]), fields[2] == REMOVED};
        if (!is_player_id(player.id)) {
            reading.damaged = true;
            reading.warnings.push_back(where + "not a player id: " + excerpt(fields[0]));
            continue;
        }
        if (fields[2] != ACTIVE && fields[2] != REMOVED) {
            reading.damaged = true;
            reading.warnings.push_back(
                where + "status is neither active nor removed: " + excerpt(fields[2]));
            continue;
        }
        if (player.name.empty()) {
            reading.damaged = true;
            reading.warnings.push_back(where + "a player without a name: " + player.id);
            continue;
        }
        // Kept with the name cut or mended, but the file's own name is not to be lost.
        if (!player_name_fits(fields[1])) {
            reading.damaged = true;
            reading.warnings.push_back(where + "a name longer than " +
                                       std::to_string(MAX_NAME_CHARACTERS) +
                                       " characters or not UTF-8: " + player.id);
        }
        const bool twice = std::any_of(reading.players.begin(), reading.players.end(),
                                       [&](const Player& p) { return p.id == player.id; });
        if (twice) {
            reading.damaged = true;
            reading.warnings.push_back(where + "the id " + player.id + " a second time");
            continue;
        }
        reading.players.push_back(std::move(player));
    }
    return reading;
}

std::string format_players_file(const std::vector<Player>& players) {
    std::string text = std::string(PLAYERS_FILE_HEADER) + "\r\n";
    for (const Player& player : players) {
        // Cleaned again: a line break in a name would split its row and spoil the file.
        text += format_row({player.id, clean_player_name(player.name),
                            std::string(player.removed ? REMOVED : ACTIVE)});
    }
    return text;
}

bool is_player_id(std::string_view id) {
    if (id.size() < 1 + MIN_ID_DIGITS || id.size() > 1 + MAX_ID_DIGITS || id[0] != 'p') {
        return false;
    }
    return std::all_of(id.begin() + 1, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string next_player_id(const std::vector<Player>& players,
                           const std::vector<std::string>& taken) {
    std::vector<std::uint64_t> used;
    for (const Player& player : players) {
        if (is_player_id(player.id)) used.push_back(id_number(player.id));
    }
    for (const std::string& id : taken) {
        if (is_player_id(id)) used.push_back(id_number(id));
    }
    constexpr std::uint64_t LAST = 9'999'999'999'999'999'999ULL;  // the largest of 19 digits
    const std::uint64_t highest = used.empty() ? 0 : *std::max_element(used.begin(), used.end());
    if (highest < LAST) return id_of_number(highest + 1);
    // Past the last number an id holds: the lowest number nobody has, which is never one in use.
    std::sort(used.begin(), used.end());
    std::uint64_t free = 1;
    for (std::uint64_t number : used) {
        if (number > free) break;
        if (number == free) ++free;
    }
    return id_of_number(free);
}

std::filesystem::path player_log_dir(const std::filesystem::path& log_dir, const Player& player) {
    return log_dir / player.id;
}

std::vector<Player> active_players(const std::vector<Player>& players) {
    std::vector<Player> active;
    std::copy_if(players.begin(), players.end(), std::back_inserter(active),
                 [](const Player& player) { return !player.removed; });
    return active;
}

}  // namespace family
