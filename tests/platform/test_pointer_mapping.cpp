// Mouse and finger positions on the screen surface, on the desktop and through a page's
// canvas metrics in the browser build.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/pointer_mapping.h"
#include "platform/window_fit.h"

using core::CanvasMetrics;

namespace {

// A page whose only answer is its canvas metrics object (or none).
class FakePage final : public core::HostPage {
public:
    explicit FakePage(std::optional<core::CanvasMetrics> metrics) : m_metrics(std::move(metrics)) {}
    bool has_bridge() override { return true; }
    void focus_canvas() override {}
    core::PageValue consume_action() override { return {}; }
    void set_state(const std::string&) override {}
    std::optional<core::CanvasMetrics> canvas_metrics() override { return m_metrics; }

private:
    std::optional<core::CanvasMetrics> m_metrics;
};

SDL_Event mouse(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event finger(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

core::CanvasMetrics box(std::optional<double> client_x, std::optional<double> client_y,
                        double width = 720) {
    core::CanvasMetrics m;
    m.left = 100;
    m.top = 50;
    m.width = width;
    m.height = 450;
    m.clientX = client_x;
    m.clientY = client_y;
    m.viewportWidth = 1000;
    m.viewportHeight = 800;
    return m;
}

struct MappingCase {
    const char* name;
    SDL_Event event;
    bool has_page;
    std::optional<core::CanvasMetrics> metrics;
    std::optional<core::Point> expected;
};

class PointerMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PointerMappingTest, MapsToTheSurface) {
    const MappingCase& c = GetParam();
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_ARGB8888);
    FakePage page(c.metrics);
    const auto result = platform::get_touch_pos(c.event, screen, c.has_page ? &page : nullptr);
    EXPECT_EQ(result, c.expected) << c.name;
    SDL_FreeSurface(screen);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerMappingTest,
    ::testing::Values(
        MappingCase{"desktop mouse", mouse(300, 200), false, {}, core::Point{300, 200}},
        MappingCase{"desktop finger", finger(0.5f, 0.25f), false, {}, core::Point{720, 225}},
        MappingCase{"desktop finger clamped", finger(1.2f, -0.1f), false, {}, core::Point{1440, 0}},
        MappingCase{"browser mouse keeps its pixels", mouse(10, 20), true, box(460, 275),
                    core::Point{10, 20}},
        MappingCase{"browser finger by client point", finger(0.9f, 0.9f), true, box(460, 275),
                    core::Point{720, 450}},
        MappingCase{"client point before the box", finger(0.9f, 0.9f), true, box(90, 40),
                    core::Point{0, 0}},
        MappingCase{"client point past the box", finger(0.1f, 0.1f), true, box(820, 500),
                    core::Point{1440, 900}},
        MappingCase{"no clientX: viewport fractions", finger(0.46f, 0.34375f), true,
                    box(std::nullopt, 275), core::Point{720, 450}},
        MappingCase{"width 0: the finger's own coordinates", finger(0.5f, 0.5f), true,
                    box(460, 275, 0), core::Point{720, 450}},
        MappingCase{"no metrics object", finger(0.5f, 0.5f), true, std::nullopt,
                    core::Point{720, 450}},
        // A client point that maps to no finite position moves on to the viewport fractions:
        // (0.25 x 1000 - 100) / 720 and (0.5 x 800 - 50) / 450 of the surface.
        MappingCase{"NaN client point falls back", finger(0.25f, 0.5f), true, box(NaN, 275),
                    core::Point{300, 700}},
        MappingCase{"infinite client point falls back", finger(0.25f, 0.5f), true, box(INF, -INF),
                    core::Point{300, 700}},
        MappingCase{"NaN width falls back", finger(0.25f, 0.5f), true, box(460, 275, NaN),
                    core::Point{360, 450}},
        MappingCase{"NaN finger gives nothing", finger(NAN, 0.5f), false, {}, std::nullopt}));

// A desktop window that shows the 1440 x 900 picture scaled: where it shows, and where a click
// or a finger on the window lands on the picture (the bars clamp to the picture's edges).
TEST(ScaledWindowTest, PicturesFitAndPressesMapThroughTheScale) {
    struct FitCase {
        int window_w, window_h;
        core::Rect shown;
    };
    const FitCase fits[] = {
        {1440, 900, {0, 0, 1440, 900}},
        {1920, 1080, {96, 0, 1728, 1080}},
        {1440, 1200, {0, 150, 1440, 900}},
        {720, 450, {0, 0, 720, 450}},
        {1000, 1000, {0, 187, 1000, 625}},
        {3, 2000, {0, 999, 3, 1}},
        {1, 1, {0, 0, 1, 1}},
    };
    for (const FitCase& c : fits) {
        EXPECT_EQ(platform::fit_picture(1440, 900, c.window_w, c.window_h), c.shown)
            << c.window_w << " x " << c.window_h;
    }

    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_ARGB8888);
    const platform::WindowView maximised{1920, 1080, {96, 0, 1728, 1080}};
    struct PressCase {
        const char* name;
        SDL_Event event;
        core::Point expected;
    };
    const PressCase presses[] = {
        {"the picture's top left", mouse(96, 0), {0, 0}},
        {"its middle", mouse(960, 540), {720, 450}},
        {"its last pixel", mouse(1823, 1079), {1439, 899}},
        {"the left bar", mouse(10, 300), {0, 250}},
        {"the right bar", mouse(1900, 300), {1440, 250}},
        {"a finger in the middle", finger(0.5f, 0.5f), {720, 450}},
        {"a finger on the right bar", finger(0.99f, 0.25f), {1440, 225}},
    };
    for (const PressCase& c : presses) {
        EXPECT_EQ(platform::get_touch_pos(c.event, screen, nullptr, &maximised), c.expected)
            << c.name;
    }
    SDL_FreeSurface(screen);
}

TEST(PointerMappingTest, EventsWithoutAPositionGiveNothing) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_EQ(platform::get_touch_pos(key, screen), std::nullopt);
    SDL_FreeSurface(screen);
}

}  // namespace
