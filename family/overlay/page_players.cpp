// The page's players list: JSON out through the state object's string writer, tab-separated
// lines in (a cleaned name holds no control character, so a tab or a line break never occurs in
// one).
#include "family/overlay/page_players.h"

#include <set>

#include "family/overlay/overlay_json.h"
#include "family/players/players_list.h"

namespace family {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

std::string_view without_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

std::string page_players_json(std::string_view text) {
    const PlayersReading reading = parse_players_file(text);
    std::string out = "{\"players\": [";
    bool first = true;
    for (const Player& player : reading.players) {
        if (!first) out += ", ";
        first = false;
        out += "{\"id\": ";
        append_json_string(out, player.id);
        out += ", \"name\": ";
        append_json_string(out, player.name);
        out += player.removed ? ", \"removed\": true}" : ", \"removed\": false}";
    }
    out += "], \"damaged\": ";
    out += reading.damaged ? "true" : "false";
    out += ", \"warnings\": [";
    first = true;
    for (const std::string& warning : reading.warnings) {
        if (!first) out += ", ";
        first = false;
        append_json_string(out, warning);
    }
    out += "], \"maxPlayers\": " + std::to_string(MAX_PLAYERS);
    out += ", \"maxNameCharacters\": " + std::to_string(MAX_NAME_CHARACTERS) + "}";
    return out;
}

std::vector<Player> players_from_page_lines(std::string_view lines) {
    std::vector<Player> players;
    std::set<std::string, std::less<>> ids;
    for (std::string_view line : split(lines, '\n')) {
        const std::vector<std::string_view> fields = split(without_cr(line), '\t');
        if (fields.size() != 3 || !is_player_id(fields[0]) || ids.count(fields[0]) != 0) continue;
        if (fields[2] != "active" && fields[2] != "removed") continue;
        std::string name = clean_player_name(fields[1]);
        if (name.empty()) continue;
        ids.emplace(fields[0]);
        players.push_back({std::string(fields[0]), std::move(name), fields[2] == "removed"});
    }
    return players;
}

std::string page_players_file_text(std::string_view lines) {
    return format_players_file(players_from_page_lines(lines));
}

std::string page_next_player_id(std::string_view text, std::string_view taken) {
    // Every id-like word counts, in rows the reader did not understand too.
    std::vector<std::string> taken_ids = ids_in_text(text);
    const std::vector<std::string> elsewhere = ids_in_text(taken);
    taken_ids.insert(taken_ids.end(), elsewhere.begin(), elsewhere.end());
    return next_player_id(parse_players_file(text).players, taken_ids);
}

std::string page_player_name_json(std::string_view text, std::string_view typed,
                                  std::string_view id) {
    const std::string name = clean_player_name(typed);
    bool taken = false;
    for (const Player& player : parse_players_file(text).players) {
        if (!player.removed && player.id != id && same_player_name(player.name, name)) taken = true;
    }
    std::string out = "{\"name\": ";
    append_json_string(out, name);
    out += ", \"cut\": ";
    out += player_name_fits(typed) ? "false" : "true";
    out += ", \"taken\": ";
    out += taken ? "true" : "false";
    out += "}";
    return out;
}

}  // namespace family
