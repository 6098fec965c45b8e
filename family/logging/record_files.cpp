// The desktop's records: the logs appended to as the loggers always did, the answer log's end
// read within its budget, and a player's settings file read as the device's is.
#include "family/logging/record_files.h"

#include <memory>

#include "family/logging/answer_log_format.h"
#include "family/logging/session_log_format.h"
#include "family/players/players_file.h"
#include "family/players/players_store.h"

namespace family {

RecordFiles::RecordFiles(std::filesystem::path log_dir)
    : m_log_dir(log_dir.empty() ? std::filesystem::path("session_logs") : std::move(log_dir)) {}

std::filesystem::path RecordFiles::folder(const std::string& player_id) const {
    if (player_id.empty()) return m_log_dir;
    return player_log_dir(m_log_dir, Player{player_id, {}, false});
}

SettingsFileReading RecordFiles::own_settings(const std::string& player_id) {
    // The records from before players have no settings of their own: the device's stand.
    if (player_id.empty()) return {};
    return read_settings_file(player_settings_file(m_log_dir, Player{player_id, {}, false}));
}

LastAnswer RecordFiles::last_answer(const std::string& player_id, const std::string& game_key) {
    const std::filesystem::path file = answer_log_name(player_id, game_key);
    const AnswerLogTail tail = read_answer_log_tail(file, game_key);
    return {tail.place, answer_log_tail_complaint(tail, file)};
}

std::optional<SessionLogFailure> RecordFiles::add_session_row(const std::string& player_id,
                                                              const std::string& game_key,
                                                              const std::string& header,
                                                              const std::string& row) {
    return append_log_row(session_log_name(player_id, game_key), header, row);
}

std::optional<SessionLogFailure> RecordFiles::add_answer_row(const std::string& player_id,
                                                             const std::string& game_key,
                                                             const std::string& header,
                                                             const std::string& row) {
    return append_log_row(answer_log_name(player_id, game_key), header, row);
}

std::filesystem::path RecordFiles::session_log_name(const std::string& player_id,
                                                    const std::string& game_key) const {
    return folder(player_id) / session_log_file_name(game_key);
}

std::filesystem::path RecordFiles::answer_log_name(const std::string& player_id,
                                                   const std::string& game_key) const {
    return folder(player_id) / answer_log_file_name(game_key);
}

EngineConfig with_record_files(EngineConfig config) {
    config.records = std::make_shared<RecordFiles>(config.session_log_dir);
    return config;
}

}  // namespace family
