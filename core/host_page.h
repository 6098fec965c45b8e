// What the game asks of the host web page, as an interface: the browser build talks to the
// real page through it, native tests through a fake page.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace core {

// The page's canvas box and last pointer position, in CSS pixels; absent properties are empty.
struct CanvasMetrics {
    std::optional<double> left, top, width, height;
    std::optional<double> clientX, clientY;
    std::optional<double> viewportWidth, viewportHeight;
};

// What consumeAction() gave: nothing (undefined/null), a boolean, a number or a string.
using PageValue = std::variant<std::monostate, bool, double, std::string>;

class HostPage {
public:
    virtual ~HostPage() = default;

    // Whether the page has installed its bridge object (looked up afresh on every call).
    virtual bool has_bridge() = 0;
    // Each of these throws std::runtime_error when the page's call fails.
    virtual void focus_canvas() = 0;
    virtual PageValue consume_action() = 0;
    virtual void set_state(const std::string& json) = 0;
    // The page's canvas metrics object, or nothing when it has none.
    virtual std::optional<CanvasMetrics> canvas_metrics() = 0;
};

}  // namespace core
