// Who this game is to the shared code: its caption, the folder name of its installed data, its
// session log's key and the page storage key of the browser's copy of the log.
#pragma once

#include <string_view>

namespace karubin {

inline constexpr std::string_view APP_FOLDER = "karubin";
inline constexpr std::string_view SESSION_NAME = "sorvel_58_proverb_meaning";
inline constexpr std::string_view PAGE_LOG_STORAGE_KEY = "karubin.sessionLog";

}  // namespace karubin
