// The caregiver's progress report for the page: karubin_report_html(), called by the page's
// "기록 보기" control, builds the same report karubin-report writes, from the session and answer
// logs the page keeps (its storage and any rows storage refused); with a players list, the centre
// overview and one player's report from texts the page hands over.
#include <emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "family/logging/session_log_format.h"
#include "karubin/game_identity.h"
#include "karubin/report_texts.h"
#include "platform/web/record_store.h"
#include "report/centre_overview.h"
#include "report/local_clock.h"
#include "report/log_report.h"

// The report page as UTF-8 HTML, or "" when there is no readable session yet (or making the
// report failed). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* karubin_report_html() {
    static std::string page;
    page.clear();
    try {
        const std::optional<std::string> log = platform::page_log_text(platform::PageLog::SESSIONS);
        if (!log) return page.c_str();
        const karubin::report::ReportIdentity identity = karubin::report_identity();
        const std::string log_name = family::session_log_file_name(identity.game_key);
        const std::optional<std::string> answers =
            platform::page_log_text(platform::PageLog::ANSWERS);
        std::optional<std::string_view> answer_text;
        if (answers) answer_text = *answers;
        if (auto html = karubin::report::report_from_log_text(
                *log, answer_text, {log_name, karubin::report::local_now(), identity})) {
            page = std::move(*html);
        }
    } catch (...) {
        page.clear();
    }
    return page.c_str();
}

namespace {

std::vector<karubin::report::PlayerLogTexts>& overview_records() {
    static std::vector<karubin::report::PlayerLogTexts> records;
    return records;
}

std::optional<std::string_view> optional_text(const char* text) {
    if (!text) return std::nullopt;
    return std::string_view(text);
}

karubin::report::ReportContext page_context() {
    const karubin::report::ReportIdentity identity = karubin::report_identity();
    return {family::session_log_file_name(identity.game_key), karubin::report::local_now(),
            identity};
}

}  // namespace

// The centre overview, in two steps. First karubin_overview_add_records() once for each player
// with records: `player_id` the player's id ("" for the records from before the players list),
// `session_log` that player's session log text, `answer_log` their answer log text or NULL when
// there is none. Then karubin_overview_html(players_text), `players_text` being the players
// file's text (localStorage `karubin.players`), gives the overview page as UTF-8 HTML and forgets
// the records added. Players on the list without records show as not having played yet; a
// damaged players text shows what could be read and says so. "" only when making the page
// failed. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE void karubin_overview_add_records(const char* player_id,
                                                                  const char* session_log,
                                                                  const char* answer_log) {
    try {
        karubin::report::PlayerLogTexts records;
        records.id = player_id ? player_id : "";
        records.sessions = session_log ? session_log : "";
        if (answer_log) records.answers = std::string(answer_log);
        overview_records().push_back(std::move(records));
    } catch (...) {
        // Out of memory: the overview then shows this player as without records.
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* karubin_overview_html(const char* players_text) {
    static std::string page;
    page.clear();
    try {
        page = karubin::report::centre_overview_from_texts(players_text ? players_text : "",
                                                           overview_records(), page_context());
    } catch (...) {
        page.clear();
    }
    overview_records().clear();
    return page.c_str();
}

// One player's report, headed by their name: `players_text` the players file's text (for the
// name; the id heads it when the list does not name the player), `player_id` the player's id,
// `session_log` and `answer_log` (NULL when there is none) that player's logs. The same page
// karubin-report --player writes, or "" when the log holds no readable session yet (or making
// the report failed). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* karubin_player_report_html(const char* players_text,
                                                                       const char* player_id,
                                                                       const char* session_log,
                                                                       const char* answer_log) {
    static std::string page;
    page.clear();
    try {
        if (!session_log || !player_id) return page.c_str();
        if (auto html = karubin::report::player_report_from_texts(
                players_text ? players_text : "", player_id, session_log, optional_text(answer_log),
                page_context())) {
            page = std::move(*html);
        }
    } catch (...) {
        page.clear();
    }
    return page.c_str();
}
