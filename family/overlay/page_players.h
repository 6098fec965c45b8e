// The players list as the host page edits it: the players file's text read into JSON for the
// page, and the page's edited list written back as the file's text, both through the players
// file's own reader and writer, so that the page and the desktop keep one format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/players/players_file.h"

namespace family {

// {"players": [{"id", "name", "removed"}, ...], "damaged": bool, "warnings": [...],
// "maxPlayers": n, "maxNameCharacters": n}: what parse_players_file understood of `text`.
std::string page_players_json(std::string_view text);

// The players of the page's edited list: one `id TAB name TAB status` line per player (status
// `active` or `removed`), in the carer's order. A name is cleaned as a typed one; a line without
// a valid id, with an id met before or with a name that cleans to nothing is left out, so that
// what is written back always reads again as it was written.
std::vector<Player> players_from_page_lines(std::string_view lines);

// The players file's text for the page's edited list.
std::string page_players_file_text(std::string_view lines);

// A new id for the list in the players file's `text`, past every id-like word in it (rows the
// reader did not understand too) and in `taken` (the player ids the page's storage holds records
// or settings under, one a line, and the texts of the lists kept aside).
std::string page_next_player_id(std::string_view text, std::string_view taken);

// A typed name checked for the list in the players file's `text`, for the player with `id` ("" a
// new one): {"name": as it would be kept, "cut": whether it was longer than a name may be,
// "taken": whether another player on the list has a name that looks the same}.
std::string page_player_name_json(std::string_view text, std::string_view typed,
                                  std::string_view id);

}  // namespace family
