// A player's records as the browser's page keeps them: their own settings as the settings file's
// text under the page's storage key, and their logs in the page's records (platform/web's record
// store), each row handed to the player's record as the game gives it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "family/engine/player_records.h"

namespace family {

class PageRecords final : public PlayerRecords {
public:
    // Sets up the page's records of the game `game_key`: the session log under `session_key` in
    // localStorage, the answer log in the database named after its file.
    void open(const std::string& session_key, const std::string& game_key);
    // A player's own settings as the page saved or gave them up (none) just now, in this page or
    // another: they stand from now on, also when storage refused them.
    void settings_given(const std::string& player_id, std::optional<std::string> text);

    SettingsFileReading own_settings(const std::string& player_id) override;
    LastAnswer last_answer(const std::string& player_id, const std::string& game_key) override;
    std::optional<SessionLogFailure> add_session_row(const std::string& player_id,
                                                     const std::string& game_key,
                                                     const std::string& header,
                                                     const std::string& row) override;
    std::optional<SessionLogFailure> add_answer_row(const std::string& player_id,
                                                    const std::string& game_key,
                                                    const std::string& header,
                                                    const std::string& row) override;
    std::filesystem::path session_log_name(const std::string& player_id,
                                           const std::string& game_key) const override;
    std::filesystem::path answer_log_name(const std::string& player_id,
                                          const std::string& game_key) const override;

private:
    std::map<std::string, std::optional<std::string>> m_given_settings;
};

// The place of the last row of `game_key` among `rows` (whole rows, each ended by a line break).
std::optional<AnswerPlace> last_place_in_rows(std::string_view rows, std::string_view game_key);

}  // namespace family
