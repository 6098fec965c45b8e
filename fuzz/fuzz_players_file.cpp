// Fuzzes the players file reader: any text gives a list without a crash, every warning is one
// line free of control characters, every player kept has a valid id met once and a cleaned name,
// the list written back reads as the same list, undamaged and without a warning, and the next id
// is a valid one nobody has.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "family/players/players_file.h"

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
    }
    const family::PlayersReading again =
        family::parse_players_file(family::format_players_file(reading.players));
    if (again.players != reading.players || again.damaged || !again.warnings.empty()) std::abort();
    // The next id is new, and one the file reads back as an id.
    const std::string next = family::next_player_id(reading.players);
    if (ids.count(next) != 0 || !family::is_player_id(next)) std::abort();
    // Whatever was typed, cleaning twice changes nothing more.
    const std::string cleaned = family::clean_player_name(text);
    if (family::clean_player_name(cleaned) != cleaned) std::abort();
    return 0;
}
