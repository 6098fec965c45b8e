// The game's side of the page bridge: sends the state object when its text changed, fetches
// one pending page action, asks for the canvas focus. Every failure of the page is swallowed;
// without a page the game simply plays on with a text-less canvas.
#pragma once

#include <optional>
#include <string>

#include "core/host_page.h"
#include "family/overlay/overlay_payload.h"

namespace family {

class BrowserOverlayBridge {
public:
    // `page` may be nullptr (no page at all); it must outlive the bridge.
    explicit BrowserOverlayBridge(core::HostPage* page) : m_page(page) {}

    void focus();
    // One pending action's name; nothing for no value, "", false and 0.
    std::optional<std::string> consume_action();
    // Encodes and sends the payload unless its text equals the last one handed to the page.
    // Without a bridge nothing is encoded or remembered, so the first frame after the page
    // installs its bridge always sends.
    void sync(const OverlayPayload& payload);

    // The text last handed to setState (kept even when that call failed, so that a failing
    // page is not called again for the same state).
    const std::optional<std::string>& last_sent() const { return m_cache; }

private:
    // The page, when it has its bridge object installed right now; nullptr otherwise.
    core::HostPage* page_with_bridge() const;

    std::optional<std::string> m_cache;
    core::HostPage* m_page;
};

// What a consumeAction() value means as an action name: nothing for the falsy values the page
// uses for "no action", otherwise the value as text (a number as JavaScript writes it).
std::optional<std::string> action_name(const core::PageValue& value);

}  // namespace family
