// The host page as the browser build sees it: window.__breloGameUi and
// window.__breloCanvasMetrics, looked up afresh on every call.
#pragma once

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

}  // namespace platform
