// Fuzzes pointer mapping with arbitrary page metrics (absent, zero, NaN, infinite, huge,
// denormal) and arbitrary finger coordinates on screens of any size: a mapping is either no
// position or a point from (0, 0) to (W, H), a finite finger is never lost whatever the page
// says, and a mouse press keeps its own pixel position.
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "core/host_page.h"
#include "platform/pointer_mapping.h"

namespace {

// A page whose metrics object the input describes; every other call is harmless.
class FuzzedPage final : public core::HostPage {
public:
    explicit FuzzedPage(std::optional<core::CanvasMetrics> metrics) : m_metrics(metrics) {}
    bool has_bridge() override { return true; }
    void focus_canvas() override {}
    core::PageValue consume_action() override { return std::monostate{}; }
    void set_state(const std::string&) override {}
    std::optional<core::CanvasMetrics> canvas_metrics() override { return m_metrics; }

private:
    std::optional<core::CanvasMetrics> m_metrics;
};

template <class Real>
Real consume_real(FuzzedDataProvider& input) {
    constexpr Real SPECIAL[] = {std::numeric_limits<Real>::quiet_NaN(),
                                -std::numeric_limits<Real>::quiet_NaN(),
                                std::numeric_limits<Real>::infinity(),
                                -std::numeric_limits<Real>::infinity(),
                                std::numeric_limits<Real>::max(),
                                std::numeric_limits<Real>::lowest(),
                                std::numeric_limits<Real>::denorm_min(),
                                -std::numeric_limits<Real>::denorm_min(),
                                Real(0),
                                -Real(0),
                                Real(0.5),
                                Real(1),
                                Real(-1),
                                Real(1440),
                                Real(900),
                                std::numeric_limits<Real>::max() / 3};
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return input.PickValueInArray(SPECIAL);
        case 1:
            return input.ConsumeFloatingPointInRange<Real>(Real(-3000), Real(3000));
        default: {
            Real value{};
            unsigned char bytes[sizeof(Real)] = {};
            input.ConsumeData(bytes, sizeof bytes);
            std::memcpy(&value, bytes, sizeof value);
            return value;
        }
    }
}

std::optional<double> consume_property(FuzzedDataProvider& input) {
    if (!input.ConsumeBool()) return std::nullopt;
    return consume_real<double>(input);
}

void check_range(const std::optional<core::Point>& pos, const SDL_Surface* screen,
                 const char* where) {
    if (!pos) return;
    if (pos->x < 0 || pos->x > screen->w || pos->y < 0 || pos->y > screen->h) {
        std::fprintf(stderr, "%s: (%d, %d) outside (0, 0)..(%d, %d)\n", where, pos->x, pos->y,
                     screen->w, screen->h);
        std::abort();
    }
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int max_side = std::numeric_limits<int>::max();
    const int width = input.ConsumeBool() ? 1440 : input.ConsumeIntegralInRange(0, max_side);
    const int height = input.ConsumeBool() ? 900 : input.ConsumeIntegralInRange(0, max_side);
    // A real surface of that size whose pixels are never touched, so none are allocated.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, width, height, 8, width,
                                                             SDL_PIXELFORMAT_RGB332);
    if (screen == nullptr) return 0;

    std::optional<core::CanvasMetrics> metrics;
    if (input.ConsumeIntegralInRange(0, 7) != 0) {
        core::CanvasMetrics m;
        m.left = consume_property(input);
        m.top = consume_property(input);
        m.width = consume_property(input);
        m.height = consume_property(input);
        m.clientX = consume_property(input);
        m.clientY = consume_property(input);
        m.viewportWidth = consume_property(input);
        m.viewportHeight = consume_property(input);
        metrics = m;
    }
    FuzzedPage page(metrics);
    core::HostPage* host = input.ConsumeBool() ? &page : nullptr;

    SDL_Event event{};
    const Uint32 TYPES[] = {SDL_FINGERDOWN,      SDL_FINGERUP,      SDL_FINGERMOTION,
                            SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_KEYDOWN};
    event.type = input.PickValueInArray(TYPES);
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        event.button.x = input.ConsumeIntegral<Sint32>();
        event.button.y = input.ConsumeIntegral<Sint32>();
        const auto pos = platform::get_touch_pos(event, screen, host);
        if (!pos || pos->x != event.button.x || pos->y != event.button.y) {
            fail("a mouse press lost its own pixel position");
        }
    } else if (event.type == SDL_KEYDOWN) {
        if (platform::get_touch_pos(event, screen, host)) fail("a key event gave a position");
    } else {
        event.tfinger.x = consume_real<float>(input);
        event.tfinger.y = consume_real<float>(input);
        const auto pos = platform::get_touch_pos(event, screen, host);
        check_range(pos, screen, "finger");
        if (!pos && std::isfinite(event.tfinger.x) && std::isfinite(event.tfinger.y)) {
            fail("a finger with finite coordinates gave no position");
        }
    }

    const double client_x = consume_real<double>(input);
    const double client_y = consume_real<double>(input);
    check_range(platform::map_web_client_to_screen(screen, client_x, client_y, &page), screen,
                "client point");

    SDL_FreeSurface(screen);
    return 0;
}
