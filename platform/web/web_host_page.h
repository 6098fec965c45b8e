// The host page as the browser build sees it: window.__breloGameUi and
// window.__breloCanvasMetrics, looked up afresh on every call.
#pragma once

#include <optional>
#include <string>

#include "core/host_page.h"

namespace platform {

class WebHostPage final : public core::HostPage {
public:
    bool has_bridge() override;
    void focus_canvas() override;
    core::PageValue consume_action() override;
    void set_state(const std::string& json) override;
    std::optional<core::CanvasMetrics> canvas_metrics() override;
};

// The carer's settings as the page keeps them (the settings file's text), empty when it keeps
// none.
std::string stored_settings_text();

// The players file's text as the page keeps it; nothing when it keeps none.
std::optional<std::string> stored_players_text();

// A player's own carer settings as the page keeps them; nothing when the player has none.
std::optional<std::string> stored_player_settings_text(const std::string& player_id);

}  // namespace platform
