// Calls into the page through web_host_page.js. Every JavaScript function catches its own
// exceptions and reports them as a status, which becomes std::runtime_error here, as the
// interface promises.
#include "platform/web/web_host_page.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

// The page's side of these, in web_host_page.js. Status codes: 1 done, 0 no bridge object
// (nothing called), -1 the page threw.
extern "C" {
int host_page_has_bridge();
int host_page_focus_canvas();
int host_page_set_state(const char* json);
// What consumeAction() gave, by kind: 0 nothing, 1 boolean or 2 number (in *number), 3 text (a
// malloc'd UTF-8 copy in *text, which the caller frees), -1 the page threw.
int host_page_consume_action(double* number, char** text);
// Fills out[0..7] with left, top, width, height, clientX, clientY, viewportWidth and
// viewportHeight, NaN for a property that is not a number; 0 when there is no metrics object.
int host_page_canvas_metrics(double* out);
// The page's texts as malloc'd UTF-8 copies the caller frees, or null when it has none.
char* host_page_settings_text();
char* host_page_players_text();
char* host_page_player_settings_text(const char* id);
}

namespace platform {

namespace {

std::optional<std::string> taken_text(char* text) {
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace

std::optional<std::string> stored_players_text() {
    return taken_text(host_page_players_text());
}

std::optional<std::string> stored_player_settings_text(const std::string& player_id) {
    return taken_text(host_page_player_settings_text(player_id.c_str()));
}

namespace {

void check(int status, const char* what) {
    if (status < 0) throw std::runtime_error(what);
}

std::optional<double> present(double value) {
    if (std::isnan(value)) return std::nullopt;
    return value;
}

}  // namespace

bool WebHostPage::has_bridge() {
    return host_page_has_bridge() == 1;
}

void WebHostPage::focus_canvas() {
    check(host_page_focus_canvas(), "focusCanvas failed");
}

core::PageValue WebHostPage::consume_action() {
    double number = 0.0;
    char* text = nullptr;
    const int kind = host_page_consume_action(&number, &text);
    check(kind, "consumeAction failed");
    switch (kind) {
        case 1:
            return number != 0.0;
        case 2:
            return number;
        case 3: {
            std::string value(text);
            std::free(text);
            return value;
        }
        default:
            return std::monostate{};
    }
}

void WebHostPage::set_state(const std::string& json) {
    check(host_page_set_state(json.c_str()), "setState failed");
}

std::optional<core::CanvasMetrics> WebHostPage::canvas_metrics() {
    double v[8];
    if (host_page_canvas_metrics(v) != 1) return std::nullopt;
    return core::CanvasMetrics{present(v[0]), present(v[1]), present(v[2]), present(v[3]),
                               present(v[4]), present(v[5]), present(v[6]), present(v[7])};
}

std::string stored_settings_text() {
    char* text = host_page_settings_text();
    if (text == nullptr) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace platform
