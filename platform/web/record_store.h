// The page's records of the game's logs (platform/web/record_store.js): a record per player, each
// taking rows as the game gives them and storing them in the page's storage, the session log in
// localStorage and the answer log in IndexedDB. Nothing passes through the module's files.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class PageLog { SESSIONS = 0, ANSWERS = 1 };

// Sets up the records of `log`: `name` is what they are stored under (the session log's
// localStorage key, the answer log's database), a player's under `name`.<id>; `file_name` is the
// file a download gives; `header` the log's first line (with its line break), which the record
// puts first.
void open_page_log(PageLog log, const std::string& name, const std::string& file_name,
                   const std::string& header);
// The record the page shows and downloads from now on: the player's (empty: the one made before
// players existed).
void show_page_log(PageLog log, const std::string& player_id);
// Hands whole rows (each ended by CR LF) to the player's record, which stores them with any it
// could not store before; no rows only tries those again.
void add_page_rows(PageLog log, const std::string& player_id, const std::string& rows);
// The shown record's text as the page has it (the stored log, then the rows storage refused), as
// UTF-8; nothing when there is none.
std::optional<std::string> page_log_text(PageLog log);
// The player's answer record's last batch of rows (those not stored yet first), each ended by a
// line break; empty when it holds none, nothing until the page has read it. The record is opened
// and read when it was not yet.
std::optional<std::string> page_answer_last_rows(const std::string& player_id);

}  // namespace platform
