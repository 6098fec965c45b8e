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

// The length of the valid UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

// Whether the character in `sequence` is one a name may not hold: C0 and C1 controls, DEL, and
// the line and paragraph separators.
bool is_control(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
    if (sequence.size() == 2 && lead == 0xC2) {
        const auto next = static_cast<unsigned char>(sequence[1]);
        return next >= 0x80 && next <= 0x9F;
    }
    return sequence == "\xE2\x80\xA8" || sequence == "\xE2\x80\xA9";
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

std::string clean_player_name(std::string_view typed) {
    std::string name;
    std::size_t characters = 0;
    bool space_pending = false;
    while (!typed.empty() && characters < MAX_NAME_CHARACTERS) {
        const std::size_t length = utf8_sequence(typed);
        if (length == 0) {
            typed.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = typed.substr(0, length);
        typed.remove_prefix(length);
        // Tabs and line breaks typed or pasted into a name count as the space they look like.
        const bool space = sequence == " " || sequence == "\t" || sequence == "\n" ||
                           sequence == "\r" || sequence == "\xE3\x80\x80";
        if (space) {
            space_pending = !name.empty();
            continue;
        }
        if (is_control(sequence)) continue;
        if (space_pending) {
            if (characters + 1 >= MAX_NAME_CHARACTERS) break;
            name += ' ';
            ++characters;
            space_pending = false;
        }
        name.append(sequence);
        ++characters;
    }
    return name;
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
