// The caregiver's progress report for the page: karubin_report_html(), called by the page's
// "기록 보기" control, builds the same report karubin-report writes, from the session and answer
// logs the page keeps (its storage and any rows storage refused).
#include <emscripten.h>

#include <optional>
#include <string>

#include "family/logging/session_log_format.h"
#include "karubin/game_identity.h"
#include "karubin/report_texts.h"
#include "platform/web/answer_log_storage.h"
#include "platform/web/session_log_storage.h"
#include "report/local_clock.h"
#include "report/log_report.h"

// The report page as UTF-8 HTML, or "" when there is no readable session yet (or making the
// report failed). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* karubin_report_html() {
    static std::string page;
    page.clear();
    try {
        const std::optional<std::string> log = platform::page_session_log();
        if (!log) return page.c_str();
        const karubin::report::ReportIdentity identity = karubin::report_identity();
        const std::string log_name = family::session_log_file_name(identity.game_key);
        const std::optional<std::string> answers = platform::page_answer_log();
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
