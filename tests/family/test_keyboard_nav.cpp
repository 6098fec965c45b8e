// Arrow keys as focus directions, and the focus ring's band around a button.
#include <gtest/gtest.h>

#include <optional>

#include "family/drawing/focus_ring.h"
#include "family/drawing/keyboard_nav.h"

namespace {

TEST(FocusDirectionTest, ArrowsOnlyGiveDirections) {
    using family::FocusDirection;
    const struct {
        SDL_Keycode key;
        std::optional<FocusDirection> direction;
    } cases[] = {{SDLK_LEFT, FocusDirection::LEFT}, {SDLK_RIGHT, FocusDirection::RIGHT},
                 {SDLK_UP, FocusDirection::UP},     {SDLK_DOWN, FocusDirection::DOWN},
                 {SDLK_SPACE, std::nullopt},        {SDLK_RETURN, std::nullopt},
                 {SDLK_KP_4, std::nullopt},         {SDLK_a, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(family::focus_direction(c.key), c.direction) << c.key;
    }
}

// The pixels of a surface painted by the ring, as a mask.
TEST(DrawRectFocusTest, RingOccupiesTheBandTwoToSixPixelsOutside) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xff000000);
    const core::Rect button{100, 60, 200, 80};
    family::draw_rect_focus(surface, button, {250, 191, 96});
    auto painted = [&](int x, int y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        return row[x] != 0xff000000u;
    };
    const int mid_y = button.centery();
    const int mid_x = button.centerx();
    // Left, right, top and bottom edges: outside 6..3 painted, 2..1 and the button untouched.
    for (int d = 1; d <= 8; ++d) {
        const bool in_band = d >= 3 && d <= 6;
        EXPECT_EQ(painted(button.x - d, mid_y), in_band) << "left " << d;
        EXPECT_EQ(painted(button.right() - 1 + d, mid_y), in_band) << "right " << d;
        EXPECT_EQ(painted(mid_x, button.y - d), in_band) << "top " << d;
        EXPECT_EQ(painted(mid_x, button.bottom() - 1 + d), in_band) << "bottom " << d;
    }
    EXPECT_FALSE(painted(mid_x, mid_y));
    // Rounded: the ring's bounding corner stays empty.
    EXPECT_FALSE(painted(button.x - 6, button.y - 6));
    SDL_FreeSurface(surface);
}

TEST(DrawRectFocusTest, SmallButtonsGetASmallerRadiusButNeverBelowEight) {
    // A 20 x 10 button: ring 32 x 22, radius min(18, 16, 11) = 11. With radius 11 the corner
    // pixel of the ring's box is empty while a pixel 11 in along the edge is painted.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xff000000);
    family::draw_rect_focus(surface, {30, 25, 20, 10}, {255, 255, 255});
    const auto* px = static_cast<const Uint32*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    const int ring_x = 24, ring_y = 19;
    EXPECT_EQ(px[ring_y * pitch + ring_x], 0xff000000u);
    EXPECT_NE(px[ring_y * pitch + ring_x + 11], 0xff000000u);
    EXPECT_EQ(px[ring_y * pitch + ring_x + 6], 0xff000000u);  // painted with radius 8
    SDL_FreeSurface(surface);
}

}  // namespace
