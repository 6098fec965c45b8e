// Calls into the page through EM_JS. Every JavaScript function catches its own exceptions and
// reports them as a status, which becomes std::runtime_error here, as the interface promises.
#include "platform/web/web_host_page.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

// clang-format off
// Status codes of the calls below: 1 done, 0 no bridge object (nothing called), -1 the page threw.
EM_JS(int, host_page_has_bridge, (), {
    try {
        return (typeof window !== 'undefined' && window.__breloGameUi) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, host_page_focus_canvas, (), {
    try {
        const ui = window.__breloGameUi;
        if (!ui) return 0;
        ui.focusCanvas();
        return 1;
    } catch (e) {
        return -1;
    }
});

EM_JS(int, host_page_set_state, (const char* json), {
    try {
        const ui = window.__breloGameUi;
        if (!ui) return 0;
        ui.setState(UTF8ToString(json));
        return 1;
    } catch (e) {
        return -1;
    }
});

// What consumeAction() gave, by kind: 0 nothing, 1 boolean or 2 number (in *number), 3 text (a
// malloc'd UTF-8 copy in *text, which the caller frees), -1 the page threw. Any other value is
// taken as text the way JavaScript's String() writes it.
EM_JS(int, host_page_consume_action, (double* number, char** text), {
    let value;
    try {
        const ui = window.__breloGameUi;
        if (!ui) return 0;
        value = ui.consumeAction();
    } catch (e) {
        return -1;
    }
    if (value === undefined || value === null) return 0;
    if (typeof value === 'boolean') {
        HEAPF64[number >> 3] = value ? 1 : 0;
        return 1;
    }
    if (typeof value === 'number') {
        HEAPF64[number >> 3] = value;
        return 2;
    }
    let str;
    try {
        str = String(value);
    } catch (e) {
        return -1;
    }
    HEAP32[text >> 2] = stringToNewUTF8(str);
    return 3;
});

// Fills out[0..7] with left, top, width, height, clientX, clientY, viewportWidth and
// viewportHeight, NaN for a property that is not a number; 0 when there is no metrics object.
EM_JS(int, host_page_canvas_metrics, (double* out), {
    try {
        const m = window.__breloCanvasMetrics;
        if (!m) return 0;
        const keys = ['left', 'top', 'width', 'height', 'clientX', 'clientY', 'viewportWidth',
                      'viewportHeight'];
        for (let k = 0; k < keys.length; ++k) {
            const v = m[keys[k]];
            HEAPF64[(out >> 3) + k] = typeof v === 'number' ? v : NaN;
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
// The carer's settings text the page keeps (a malloc'd UTF-8 copy the caller frees), or null
// when the page has none or cannot read it.
EM_JS(char*, host_page_settings_text, (), {
    let text;
    try {
        const ui = window.__breloGameUi;
        text = ui && ui.settingsText ? ui.settingsText() : null;
    } catch (e) {
        return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
});
// The players file's text the page keeps, or a player's own settings text (`id` their id), as
// host_page_settings_text gives the device's.
EM_JS(char*, host_page_players_text, (), {
    let text;
    try {
        const ui = window.__breloGameUi;
        text = ui && ui.playersText ? ui.playersText() : null;
    } catch (e) {
        return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
});
EM_JS(char*, host_page_player_settings_text, (const char* id), {
    let text;
    try {
        const ui = window.__breloGameUi;
        text = ui && ui.playerSettingsText ? ui.playerSettingsText(UTF8ToString(id)) : null;
    } catch (e) {
        return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
});
// clang-format on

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
