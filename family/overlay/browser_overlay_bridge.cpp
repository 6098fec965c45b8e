// Page bridge wrapper: caching of the sent state and the meaning of consumeAction() values.
#include "family/overlay/browser_overlay_bridge.h"

#include <cmath>
#include <variant>

#include "family/overlay/overlay_json.h"

namespace family {

std::optional<std::string> action_name(const core::PageValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (text->empty()) return std::nullopt;
        return *text;
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        if (!*flag) return std::nullopt;
        return std::string("true");
    }
    if (const auto* number = std::get_if<double>(&value)) {
        if (*number == 0.0) return std::nullopt;
        if (std::isnan(*number)) return std::string("NaN");
        if (std::isinf(*number)) return std::string(*number > 0 ? "Infinity" : "-Infinity");
        if (std::trunc(*number) == *number && std::fabs(*number) < 1e15) {
            return std::to_string(static_cast<long long>(*number));
        }
        std::string text;
        append_json_double(text, *number);
        return text;
    }
    return std::nullopt;
}

core::HostPage* BrowserOverlayBridge::page_with_bridge() const {
    if (m_page == nullptr) return nullptr;
    try {
        return m_page->has_bridge() ? m_page : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void BrowserOverlayBridge::focus() {
    core::HostPage* page = page_with_bridge();
    if (page == nullptr) return;
    try {
        page->focus_canvas();
    } catch (...) {
    }
}

std::optional<std::string> BrowserOverlayBridge::consume_action() {
    core::HostPage* page = page_with_bridge();
    if (page == nullptr) return std::nullopt;
    try {
        return action_name(page->consume_action());
    } catch (...) {
        return std::nullopt;
    }
}

void BrowserOverlayBridge::sync(const OverlayPayload& payload) {
    core::HostPage* page = page_with_bridge();
    if (page == nullptr) return;
    std::string text = encode_payload(payload);
    if (m_cache && *m_cache == text) return;
    m_cache = std::move(text);
    try {
        page->set_state(*m_cache);
    } catch (...) {
    }
}

}  // namespace family
