// Who this game is to the shared code: its caption, the folder name of its installed data, its
// session log's key, the page storage key of the browser's copy of the log and its bundle name.
#pragma once

#include <string_view>

namespace karubin {

inline constexpr std::string_view APP_FOLDER = "karubin";
inline constexpr std::string_view SESSION_NAME = "sorvel_58_proverb_meaning";
inline constexpr std::string_view PAGE_LOG_STORAGE_KEY = "karubin.sessionLog";
inline constexpr std::string_view BUNDLE = "sorvel_58";

}  // namespace karubin
