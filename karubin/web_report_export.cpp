// The caregiver's progress report for the page: karubin_report_html(), called by the page's
// "기록 보기" control, builds the same report karubin-report writes, from the session log the
// page keeps in its storage.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "family/logging/session_log_format.h"
#include "karubin/game_identity.h"
#include "karubin/report_texts.h"
#include "report/local_clock.h"
#include "report/log_report.h"

// clang-format off
// A malloc'd UTF-8 copy of the stored log (the caller frees it), or null when there is none or
// the storage cannot be read.
EM_JS(char*, karubin_stored_session_log, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// The report page as UTF-8 HTML, or "" when there is no readable session yet (or making the
// report failed). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* karubin_report_html() {
    static std::string page;
    page.clear();
    char* stored = karubin_stored_session_log(std::string(karubin::PAGE_LOG_STORAGE_KEY).c_str());
    if (stored == nullptr) return page.c_str();
    const std::string log(stored);
    std::free(stored);
    try {
        const karubin::report::ReportIdentity identity = karubin::report_identity();
        const std::string log_name = family::session_log_file_name(identity.game_key);
        if (auto html = karubin::report::report_from_log_text(
                log, {log_name, karubin::report::local_now(), identity})) {
            page = std::move(*html);
        }
    } catch (...) {
        page.clear();
    }
    return page.c_str();
}
