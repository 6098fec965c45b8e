// What the engine needs of a player's records, as an interface each host backs with its own
// storage: the desktop with the files in the log folder, the browser with the page's storage.
// The engine itself reads and writes nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "family/logging/answer_log_tail.h"
#include "family/logging/session_logger.h"
#include "family/settings/settings_file.h"

namespace family {

// What the end of a player's answer log tells of their last answer.
struct LastAnswer {
    // The last answer of the game, when one was found.
    std::optional<AnswerPlace> place;
    // The line for the carer when something there keeps the level from being told.
    std::optional<std::string> complaint;
};

// Each call names whose records it means by the player's id; "" means the records kept before
// there were players (the log folder itself on the desktop).
class PlayerRecords {
public:
    virtual ~PlayerRecords() = default;

    // The player's own carer settings, found or not, with a line for each thing not understood.
    virtual SettingsFileReading own_settings(const std::string& player_id) = 0;
    // The last answer of the game `game_key` in the player's answer log.
    virtual LastAnswer last_answer(const std::string& player_id, const std::string& game_key) = 0;
    // Stores a finished session's row or an answer's row (each ended by CR LF) in the player's
    // log of `game_key`; `header` goes first into a log that has no line yet. Why the row is
    // missing when it could not be stored.
    virtual std::optional<SessionLogFailure> add_session_row(const std::string& player_id,
                                                             const std::string& game_key,
                                                             const std::string& header,
                                                             const std::string& row) = 0;
    virtual std::optional<SessionLogFailure> add_answer_row(const std::string& player_id,
                                                            const std::string& game_key,
                                                            const std::string& header,
                                                            const std::string& row) = 0;
    // What the player's logs are called where a failure names them (a file on the desktop).
    virtual std::filesystem::path session_log_name(const std::string& player_id,
                                                   const std::string& game_key) const = 0;
    virtual std::filesystem::path answer_log_name(const std::string& player_id,
                                                  const std::string& game_key) const = 0;
};

}  // namespace family
