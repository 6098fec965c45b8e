// Fuzzes the players file reader: any text gives a list without a crash, every warning is one
// line free of control characters, every player kept has a valid id met once and a cleaned name
// that fits (NFC, at most the longest name's characters, the same name as itself), the list
// written back reads as the same list, undamaged and without a warning, and a new id is past
// every id-like word in the text, rows not understood too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "family/players/players_file.h"
#include "family/players/players_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const family::PlayersReading reading = family::parse_players_file(text);
    for (const std::string& warning : reading.warnings) {
        for (char c : warning) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) std::abort();
        }
    }
    if (reading.warnings.empty() == reading.damaged) std::abort();
    std::set<std::string> ids;
    for (const family::Player& player : reading.players) {
        if (!family::is_player_id(player.id) || !ids.insert(player.id).second) std::abort();
        if (player.name.empty() || family::clean_player_name(player.name) != player.name) {
            std::abort();
        }
        if (!family::player_name_fits(player.name) ||
            family::name_characters(player.name) > family::MAX_NAME_CHARACTERS ||
            !family::same_player_name(player.name, player.name)) {
            std::abort();
        }
    }
    const family::PlayersReading again =
        family::parse_players_file(family::format_players_file(reading.players));
    if (again.players != reading.players || again.damaged || !again.warnings.empty()) std::abort();
    if (ids.count(family::next_player_id(reading.players)) != 0) std::abort();
    const std::vector<std::string> in_text = family::ids_in_text(text);
    for (const std::string& id : ids) {
        if (std::find(in_text.begin(), in_text.end(), id) == in_text.end()) std::abort();
    }
    const std::string next = family::next_player_id(reading.players, in_text);
    // The next id is new, and one the file reads back as an id.
    if (std::find(in_text.begin(), in_text.end(), next) != in_text.end() ||
        !family::is_player_id(next)) {
        std::abort();
    }
    // Whatever was typed, cleaning twice changes nothing more.
    const std::string cleaned = family::clean_player_name(text);
    if (family::clean_player_name(cleaned) != cleaned) std::abort();
    if (family::name_characters(cleaned) > family::MAX_NAME_CHARACTERS) std::abort();
    return 0;
}
