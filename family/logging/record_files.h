// A player's records as files in the log folder, as the desktop keeps them: the records from
// before players in the folder itself, each player's in a folder named by their id, with their
// own settings.ini beside their logs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "family/engine/engine_config.h"
#include "family/engine/player_records.h"

namespace family {

class RecordFiles final : public PlayerRecords {
public:
    // An empty `log_dir` means "session_logs" in the working folder, as for the loggers.
    explicit RecordFiles(std::filesystem::path log_dir);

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

    const std::filesystem::path& log_dir() const { return m_log_dir; }

private:
    // The folder of the player's records.
    std::filesystem::path folder(const std::string& player_id) const;

    std::filesystem::path m_log_dir;
};

// `config` with its records kept as files in its log folder (config.session_log_dir), as the
// desktop keeps them.
EngineConfig with_record_files(EngineConfig config);

}  // namespace family
