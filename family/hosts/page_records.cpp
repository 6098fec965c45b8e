// The browser's records: rows go straight to the page's record of whoever plays, and what the
// engine reads comes from the page's storage as it holds it.
#include "family/hosts/page_records.h"

#include <string>
#include <string_view>
#include <vector>

#include "family/logging/answer_log_format.h"
#include "family/logging/csv_row.h"
#include "family/logging/session_log_format.h"
#include "family/players/players_file.h"
#include "platform/web/record_store.h"
#include "platform/web/web_host_page.h"

namespace family {

namespace {

std::string session_log_header() {
    return format_row(
        std::vector<std::string>(SESSION_LOG_COLUMNS.begin(), SESSION_LOG_COLUMNS.end()));
}

}  // namespace

std::optional<AnswerPlace> last_place_in_rows(std::string_view rows, std::string_view game_key) {
    while (!rows.empty()) {
        if (rows.back() == '\n') rows.remove_suffix(1);
        const std::size_t before = rows.rfind('\n');
        const std::string_view line =
            before == std::string_view::npos ? rows : rows.substr(before + 1);
        if (auto place = answer_place_of_row(line, game_key)) return place;
        rows.remove_suffix(line.size());
    }
    return std::nullopt;
}

void PageRecords::open(const std::string& session_key, const std::string& game_key) {
    platform::open_page_log(platform::PageLog::SESSIONS, session_key,
                            session_log_file_name(game_key), session_log_header());
    const std::string answers = answer_log_file_name(game_key);
    platform::open_page_log(platform::PageLog::ANSWERS, answers, answers,
                            std::string(ANSWER_LOG_HEADER));
}

void PageRecords::settings_given(const std::string& player_id, std::optional<std::string> text) {
    m_given_settings[player_id] = std::move(text);
}

SettingsFileReading PageRecords::own_settings(const std::string& player_id) {
    SettingsFileReading reading;
    if (!is_player_id(player_id)) return reading;
    const auto given = m_given_settings.find(player_id);
    const std::optional<std::string> text = given != m_given_settings.end()
                                                ? given->second
                                                : platform::stored_player_settings_text(player_id);
    if (!text) return reading;
    SettingsReading parsed = parse_carer_settings(*text);
    reading.found = true;
    reading.settings = parsed.settings;
    reading.complaints = std::move(parsed.warnings);
    return reading;
}

LastAnswer PageRecords::last_answer(const std::string& player_id, const std::string& game_key) {
    // Not read yet: the host tells the game once the page has read the record.
    const std::optional<std::string> rows = platform::page_answer_last_rows(player_id);
    if (!rows) return {};
    return {last_place_in_rows(*rows, game_key), std::nullopt};
}

std::optional<SessionLogFailure> PageRecords::add_session_row(const std::string& player_id,
                                                              const std::string& /*game_key*/,
                                                              const std::string& /*header*/,
                                                              const std::string& row) {
    // The page's record puts its own header first; a row storage refuses stays in the page,
    // which says so itself.
    platform::add_page_rows(platform::PageLog::SESSIONS, player_id, row);
    return std::nullopt;
}

std::optional<SessionLogFailure> PageRecords::add_answer_row(const std::string& player_id,
                                                             const std::string& /*game_key*/,
                                                             const std::string& /*header*/,
                                                             const std::string& row) {
    platform::add_page_rows(platform::PageLog::ANSWERS, player_id, row);
    return std::nullopt;
}

std::filesystem::path PageRecords::session_log_name(const std::string& player_id,
                                                    const std::string& game_key) const {
    const std::filesystem::path file = session_log_file_name(game_key);
    return player_id.empty() ? file : player_id / file;
}

std::filesystem::path PageRecords::answer_log_name(const std::string& player_id,
                                                   const std::string& game_key) const {
    const std::filesystem::path file = answer_log_file_name(game_key);
    return player_id.empty() ? file : player_id / file;
}

}  // namespace family
