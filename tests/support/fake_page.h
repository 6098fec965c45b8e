// A host page for native tests: records what the game sends, hands out queued actions and can
// be told to lack its bridge object or to fail its calls the way a broken page would.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/host_page.h"

namespace test_support {

class FakePage final : public core::HostPage {
public:
    bool has_bridge() override {
        ++bridge_lookups;
        return bridge_installed;
    }
    void focus_canvas() override {
        ++focus_calls;
        if (fail_calls) throw std::runtime_error("focusCanvas failed");
    }
    core::PageValue consume_action() override {
        ++consume_calls;
        if (fail_calls) throw std::runtime_error("consumeAction failed");
        if (actions.empty()) return std::monostate{};
        core::PageValue value = actions.front();
        actions.pop_front();
        return value;
    }
    void set_state(const std::string& json) override {
        sent.push_back(json);
        if (fail_calls) throw std::runtime_error("setState failed");
    }
    std::optional<core::CanvasMetrics> canvas_metrics() override { return metrics; }

    bool bridge_installed = true;
    bool fail_calls = false;
    std::deque<core::PageValue> actions;
    std::vector<std::string> sent;
    std::optional<core::CanvasMetrics> metrics;
    int bridge_lookups = 0;
    int focus_calls = 0;
    int consume_calls = 0;
};

}  // namespace test_support
