// The canvas renderer on a real 1440 x 900 surface: where each text lands (recovered from its
// drawn pixels), the header panel, the feedback box, the veils, the guide's visibility rule and
// scrolling, and that the text cache changes no pixel.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/rect.h"
#include "family/drawing/text_cache.h"
#include "family/engine/board_layout.h"
#include "family/ui/ui_renderer.h"
#include "platform/ui_font.h"
#include "sibling_game/colour_quiz_settings.h"
#include "sibling_game/colour_quiz_texts.h"
#include "tests/support/surface_pixels.h"

namespace {

using core::Color;
using core::Rect;

constexpr int W = 1440;
constexpr int H = 900;
// The question board at 1440 x 900, which the feedback message is centred over.
constexpr core::Rect BOARD{160, 130, 1120, 172};

using test_support::contains_color;
using test_support::ink_box;
using test_support::make_surface;
using test_support::pixel;
using test_support::same_rgb;
using test_support::Surface;

enum class At { CENTER, TOP_LEFT, TOP_RIGHT };

// The ink a text leaves when its image is placed with the named point at (x, y): the image is
// drawn alone on the same background, so the expectation carries the same blending.
core::Rect expected_ink(TTF_Font* font, const std::string& text, core::Color color,
                        core::Color background, At at, int x, int y) {
    family::TextImage image(family::SurfacePtr(
        TTF_RenderUTF8_Blended(font, text.c_str(), {color.r, color.g, color.b, color.a})));
    Surface canvas = make_surface(image.w(), image.h(), background);
    image.draw(canvas.get(), 0, 0);
    const core::Rect ink = ink_box(canvas.get(), background, {0, 0, image.w(), image.h()}).value();
    core::Rect placed = at == At::CENTER ? core::Rect::with_center(x, y, image.w(), image.h())
                        : at == At::TOP_LEFT
                            ? core::Rect::with_topleft(x, y, image.w(), image.h())
                            : core::Rect::with_topright(x, y, image.w(), image.h());
    return {placed.x + ink.x, placed.y + ink.y, ink.w, ink.h};
}

// The sibling's texts with every one emptied, so that a test shows exactly the texts it sets.
family::EngineTexts blank_texts() {
    family::EngineTexts texts = colour_quiz::engine_texts();
    for (const auto& [name, field] : family::ENGINE_TEXT_FIELDS) (texts.*field).value.clear();
    return texts;
}

family::EngineConfig test_config(int width = W, int height = H) {
    family::EngineConfig config;
    config.screen_width = width;
    config.screen_height = height;
    config.font_sizes = {67, 49, 34};
    config.colors = colour_quiz::engine_config(width, height, {}).colors;
    return config;
}

class UIRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = make_surface(W, H, m_config.colors.background);
        m_renderer = std::make_unique<family::UIRenderer>(m_screen.get(), m_texts, m_config);
    }
    void clear(core::Color color) {
        SDL_FillRect(m_screen.get(), nullptr,
                     SDL_MapRGBA(m_screen->format, color.r, color.g, color.b, 255));
    }

    family::EngineConfig m_config = test_config();
    family::EngineTexts m_texts = blank_texts();
    Surface m_screen;
    std::unique_ptr<family::UIRenderer> m_renderer;
};

enum class Size { LARGE, MEDIUM, SMALL };

struct Placement {
    std::string name;
    std::function<void(family::EngineTexts&)> set_text;
    std::function<void(family::UIRenderer&)> draw;
    std::string text;
    Size size;
    core::Color color;
    At at;
    int x, y;
};

TEST_F(UIRendererTest, TextsLandWhereTheScreensPutThem) {
    const auto& c = m_config.colors;
    auto key = [](family::RequiredText family::EngineTexts::*field, std::string text) {
        return [field, text](family::EngineTexts& t) { (t.*field).value = text; };
    };
    auto none = [](family::EngineTexts&) {};
    auto menu = [](family::UIRenderer& r) { r.draw_menu(); };
    auto level = [](std::vector<std::string> lines) {
        return [lines](family::UIRenderer& r) { r.draw_level_complete(lines); };
    };
    auto game = [](std::vector<std::string> lines) {
        return [lines](family::UIRenderer& r) { r.draw_game_complete(lines); };
    };
    auto guide = [](int offset) {
        return [offset](family::UIRenderer& r) { r.draw_license(offset); };
    };
    // Guide lines are drawn while 80 <= y <= 840 at 1440 x 900. Their step depends on how many
    // lines the guide has, so it is taken for a guide as long as the one drawn below.
    m_texts.guide.value = std::string(17, '\n') + "마지막\n아래 줄\n";
    const int step = m_renderer->license_line_step();
    const int last_drawn = (840 - 110) / step;  // index of the last line that fits
    const std::string tail(static_cast<std::size_t>(last_drawn), '\n');
    m_texts.guide.value = tail + "마지막\n아래 줄\n";
    ASSERT_EQ(m_renderer->license_line_step(), step) << "a guide of another length";

    const std::vector<Placement> cases{
        {"menu title", [](family::EngineTexts& t) { t.title.value = "카루빈"; }, menu, "카루빈",
         Size::LARGE, c.black, At::CENTER, 720, 120},
        {"menu subtitle",
         [](family::EngineTexts& t) { t.subtitle.value = "속담을 보고 그 속뜻을 골라 보세요."; },
         menu, "속담을 보고 그 속뜻을 골라 보세요.", Size::MEDIUM, c.dark_gray, At::CENTER, 720,
         190},
        {"menu start", key(&family::EngineTexts::press_space, "화면을 눌러 시작하세요"), menu,
         "화면을 눌러 시작하세요", Size::MEDIUM, c.black, At::CENTER, 720, 730},
        {"menu controls", key(&family::EngineTexts::controls, "속담을 보고"), menu, "속담을 보고",
         Size::SMALL, c.dark_gray, At::CENTER, 720, 780},
        {"menu guide hint", key(&family::EngineTexts::press_i, "I: 게임 안내"), menu,
         "I: 게임 안내", Size::SMALL, c.dark_gray, At::CENTER, 720, 815},
        {"level title", key(&family::EngineTexts::complete, "단계를 마쳤습니다."), level({}),
         "단계를 마쳤습니다.", Size::LARGE, c.success, At::CENTER, 720, 370},
        {"level first line", none, level({"이번 단계 점수 3 / 5"}), "이번 단계 점수 3 / 5",
         Size::MEDIUM, c.black, At::CENTER, 720, 430},
        {"level second line", none, level({"", "둘째 줄"}), "둘째 줄", Size::MEDIUM, c.black,
         At::CENTER, 720, 472},
        {"level prompt", key(&family::EngineTexts::next_level, "다음 단계로 갑니다."), level({}),
         "다음 단계로 갑니다.", Size::SMALL, c.dark_gray, At::CENTER, 720, 560},
        {"game title", key(&family::EngineTexts::all_complete, "모든 단계를 마쳤습니다."), game({}),
         "모든 단계를 마쳤습니다.", Size::LARGE, c.success, At::CENTER, 720, 380},
        {"game first line", none, game({"전체 점수 87 / 100"}), "전체 점수 87 / 100", Size::MEDIUM,
         c.black, At::CENTER, 720, 440},
        {"game second line", none, game({"", "둘째"}), "둘째", Size::MEDIUM, c.black, At::CENTER,
         720, 482},
        {"game prompt", key(&family::EngineTexts::menu, "처음 화면으로 돌아갑니다."), game({}),
         "처음 화면으로 돌아갑니다.", Size::SMALL, c.dark_gray, At::CENTER, 720, 565},
        {"guide title", key(&family::EngineTexts::license_title, "게임 안내"), guide(0),
         "게임 안내", Size::LARGE, c.black, At::CENTER, 720, 54},
        {"guide bottom prompt", key(&family::EngineTexts::press_esc, "ESC 또는 화면 터치"),
         guide(0), "ESC 또는 화면 터치", Size::SMALL, c.dark_gray, At::CENTER, 720, 874},
        {"guide first line", [](family::EngineTexts& t) { t.guide.value = "카루빈 안내\n"; },
         guide(0), "카루빈 안내", Size::SMALL, c.black, At::TOP_LEFT, 42, 110},
        // Offset 2: the first two lines are above y 80 and skipped, the third is at the top.
        {"guide scrolled",
         [](family::EngineTexts& t) { t.guide.value = "첫째 줄\n둘째 줄\n셋째 줄"; }, guide(2),
         "셋째 줄", Size::SMALL, c.black, At::TOP_LEFT, 42, 110},
        // The last line that fits above H - 60 is drawn; the one after it is not.
        {"guide bottom line",
         [tail](family::EngineTexts& t) { t.guide.value = tail + "마지막\n아래 줄\n"; }, guide(0),
         "마지막", Size::SMALL, c.black, At::TOP_LEFT, 42, 110 + last_drawn * step},
    };
    for (const auto& p : cases) {
        m_texts = blank_texts();
        p.set_text(m_texts);
        clear(c.background);
        p.draw(*m_renderer);
        // Behind the text: the veil's colour on the summaries, the bare background elsewhere.
        const core::Color behind = pixel(m_screen.get(), 0, 0);
        TTF_Font* font = p.size == Size::LARGE ? m_renderer->sized_font(m_config.font_sizes.large)
                         : p.size == Size::MEDIUM
                             ? m_renderer->sized_font(m_config.font_sizes.medium)
                             : m_renderer->sized_font(m_config.font_sizes.small);
        const core::Rect expected = expected_ink(font, p.text, p.color, behind, p.at, p.x, p.y);
        EXPECT_EQ(ink_box(m_screen.get(), behind, {0, 0, W, H}), expected) << p.name;
        EXPECT_TRUE(contains_color(m_screen.get(), expected, p.color)) << p.name;
    }
}

TEST_F(UIRendererTest, TopBarPanelAndItsLines) {
    const auto& c = m_config.colors;
    const core::Rect header{20, 16, 1400, 96};
    const core::Rect inside = header.inflate(-40, -8);  // clear of the border and the corners

    // Without lines only the panel is drawn: white, with a 2-pixel border.
    m_renderer->draw_top_bar({}, "", {});
    EXPECT_EQ(ink_box(m_screen.get(), c.background, {0, 0, W, H}), header);
    EXPECT_EQ(ink_box(m_screen.get(), c.white, inside), std::nullopt);
    EXPECT_EQ(pixel(m_screen.get(), 20, 64), c.panel_border);
    EXPECT_EQ(pixel(m_screen.get(), 21, 64), c.panel_border);
    EXPECT_EQ(pixel(m_screen.get(), 22, 64), c.white);
    EXPECT_EQ(pixel(m_screen.get(), 720, 111), c.panel_border);
    EXPECT_EQ(pixel(m_screen.get(), 720, 109), c.white);
    EXPECT_EQ(pixel(m_screen.get(), 20, 16), c.background);

    // Faces of their own at the two sizes: the renderer's one face, switched between the sizes
    // as the bar is drawn, must draw each line as a face opened at its size does.
    const auto small_face = platform::load_ui_font(m_config.font_sizes.small);
    const auto medium_face = platform::load_ui_font(m_config.font_sizes.medium);
    TTF_Font* small = small_face.get();
    TTF_Font* medium = medium_face.get();
    struct Line {
        std::vector<std::string> left;
        std::string center;
        std::vector<std::string> right;
        core::Rect expected;
    };
    const std::vector<Line> lines{
        {{"단계 3"}, "", {}, expected_ink(small, "단계 3", c.black, c.white, At::TOP_LEFT, 40, 30)},
        {{"", "문항 2 / 5"},
         "",
         {},
         expected_ink(small, "문항 2 / 5", c.black, c.white, At::TOP_LEFT, 40, 60)},
        {{},
         "속담의 속뜻을 골라 주세요.",
         {},
         expected_ink(medium, "속담의 속뜻을 골라 주세요.", c.header, c.white, At::CENTER, 720,
                      54)},
        {{},
         "",
         {"점수 4"},
         expected_ink(small, "점수 4", c.black, c.white, At::TOP_RIGHT, 1400, 30)},
        {{},
         "",
         {"", "둘째"},
         expected_ink(small, "둘째", c.black, c.white, At::TOP_RIGHT, 1400, 60)},
    };
    for (const auto& line : lines) {
        clear(c.background);
        m_renderer->draw_top_bar(line.left, line.center, line.right);
        EXPECT_EQ(ink_box(m_screen.get(), c.white, inside), line.expected) << line.center;
    }
}

TEST_F(UIRendererTest, FeedbackBoxFramesTheMessageInItsColour) {
    const auto& c = m_config.colors;
    const std::string text = "맞았습니다.";
    // Over a board that holds it, the box takes the board's whole place, the message centred.
    m_renderer->draw_feedback(text, c.error, BOARD);
    EXPECT_EQ(ink_box(m_screen.get(), c.background, {0, 0, W, H}), BOARD);
    EXPECT_EQ(pixel(m_screen.get(), BOARD.x + 2, BOARD.centery()), c.error);
    EXPECT_EQ(pixel(m_screen.get(), BOARD.x + 3, BOARD.centery()), c.white);
    EXPECT_EQ(ink_box(m_screen.get(), c.white, BOARD.inflate(-12, -12)),
              expected_ink(m_renderer->sized_font(m_config.font_sizes.medium), text, c.error,
                           c.white, At::CENTER, BOARD.centerx(), BOARD.centery()));

    // Over a board too small for it (or none), the box frames the message alone.
    clear(c.background);
    const core::Rect small{600, 200, 80, 30};
    m_renderer->draw_feedback(text, c.error, small);
    SDL_Surface* image =
        TTF_RenderUTF8_Blended(m_renderer->sized_font(m_config.font_sizes.medium), text.c_str(),
                               {c.error.r, c.error.g, c.error.b, 255});
    const core::Rect backing =
        core::Rect::with_center(small.centerx(), small.centery(), image->w, image->h)
            .inflate(36, 20);
    SDL_FreeSurface(image);
    EXPECT_EQ(ink_box(m_screen.get(), c.background, {0, 0, W, H}), backing);
    EXPECT_EQ(pixel(m_screen.get(), backing.x + 2, backing.centery()), c.error);
    EXPECT_EQ(pixel(m_screen.get(), backing.x + 3, backing.centery()), c.white);
}

// Every byte of a surface from a simple generator, so that no pixel is likely to equal what is
// drawn over it.
void fill_with_noise(SDL_Surface* surface, Uint32 seed) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int i = 0; i < surface->w * surface->format->BytesPerPixel; ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = static_cast<Uint8>(seed >> 24);
        }
    }
}

// The message box is painted once and copied while the message stays: over any picture it
// must cover exactly its rounded shape with the same pixels, leave the rest (the corners
// included) as it was, and show a new message when the message changes.
TEST_F(UIRendererTest, AKeptFeedbackBoxCoversOnlyItsRoundedShapeOverAnyPicture) {
    const auto& c = m_config.colors;
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565}) {
        auto noise = [&](Uint32 seed) {
            Surface surface(SDL_CreateRGBSurfaceWithFormat(
                0, W, H, static_cast<int>(SDL_BITSPERPIXEL(format)), format));
            fill_with_noise(surface.get(), seed);
            return surface;
        };
        const int pixel_bytes = SDL_BYTESPERPIXEL(format);
        const std::size_t bytes = static_cast<std::size_t>(W) * H * pixel_bytes;
        const Surface first_under = noise(1);
        Surface first = noise(1);
        m_renderer->set_screen(first.get());
        m_renderer->draw_feedback("맞았습니다.", c.success, BOARD);
        const core::Rect backing = m_renderer->take_moving_areas().at(0);

        const Surface second_under = noise(2);
        Surface second = noise(2);
        m_renderer->set_screen(second.get());
        m_renderer->draw_feedback("맞았습니다.", c.success, BOARD);
        m_renderer->take_moving_areas();
        int covered = 0;
        auto byte_at = [](const Surface& surface, int x, int y) {
            return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                   x * surface->format->BytesPerPixel;
        };
        auto changed = [&](const Surface& after, const Surface& before, int x, int y) {
            return std::memcmp(byte_at(after, x, y), byte_at(before, x, y), pixel_bytes) != 0;
        };
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // A pixel of the box may equal the picture under it by chance, but hardly under
                // both pictures.
                if (!changed(first, first_under, x, y) && !changed(second, second_under, x, y)) {
                    continue;
                }
                ++covered;
                ASSERT_FALSE(changed(second, first, x, y))
                    << SDL_GetPixelFormatName(format) << " at " << x << "," << y;
            }
        }
        // Inside the box and its corners cut off: a rounded shape, not the whole rectangle.
        EXPECT_GT(covered, backing.w * backing.h * 9 / 10);
        EXPECT_LT(covered, backing.w * backing.h);
        EXPECT_FALSE(changed(second, second_under, backing.x, backing.y));
        EXPECT_FALSE(changed(second, second_under, backing.right() - 1, backing.bottom() - 1));
        EXPECT_FALSE(changed(second, second_under, backing.x - 1, backing.centery()));
        EXPECT_TRUE(changed(second, second_under, backing.x, backing.centery()));

        Surface other = noise(2);
        m_renderer->set_screen(other.get());
        m_renderer->draw_feedback("틀렸습니다.", c.success, BOARD);
        m_renderer->take_moving_areas();
        EXPECT_NE(std::memcmp(other->pixels, second->pixels, bytes), 0) << "a new message";
        m_renderer->set_screen(m_screen.get());
    }
}

Uint8 blend_white(Uint8 under, int alpha) {
    return static_cast<Uint8>((255 * alpha + under * (255 - alpha) + 127) / 255);
}

// SDL's blitter approximates the division by 255; a row of white at `alpha` blitted the same
// way gives the exact value the veil must leave.
core::Color sdl_blend_white(core::Color under, int alpha) {
    Surface veil(SDL_CreateRGBSurfaceWithFormat(0, W, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(veil.get(), nullptr,
                 SDL_MapRGBA(veil->format, 255, 255, 255, static_cast<Uint8>(alpha)));
    Surface row = make_surface(W, 1, under);
    SDL_BlitSurface(veil.get(), nullptr, row.get(), nullptr);
    return pixel(row.get(), W / 2, 0);
}

TEST_F(UIRendererTest, SummariesVeilTheScreenInWhite) {
    const core::Color under{40, 80, 120};
    for (int alpha : {215, 225}) {
        clear(under);
        if (alpha == 215) {
            m_renderer->draw_level_complete({});
        } else {
            m_renderer->draw_game_complete({});
        }
        const core::Color exact = sdl_blend_white(under, alpha);
        EXPECT_NEAR(exact.r, blend_white(under.r, alpha), 2) << alpha;
        EXPECT_NEAR(exact.g, blend_white(under.g, alpha), 2) << alpha;
        EXPECT_NEAR(exact.b, blend_white(under.b, alpha), 2) << alpha;
        for (auto [x, y] : {std::pair{0, 0}, {W - 1, H - 1}, {720, 450}, {W - 1, 0}}) {
            EXPECT_TRUE(same_rgb(pixel(m_screen.get(), x, y), exact))
                << alpha << " at " << x << "," << y;
        }
    }
}

// The veil is applied by a table learnt from SDL's blend; on a screen of assorted pixels (every
// byte varying independently) it must leave exactly what blitting the veil leaves, in every
// pixel format, and only inside the clip rectangle.
TEST_F(UIRendererTest, VeilMatchesSdlBlendingByteForByte) {
    struct Case {
        Uint32 format;
        std::optional<SDL_Rect> clip;
    };
    const std::vector<Case> cases{{SDL_PIXELFORMAT_ARGB8888, std::nullopt},
                                  {SDL_PIXELFORMAT_RGB888, std::nullopt},
                                  {SDL_PIXELFORMAT_ABGR8888, std::nullopt},
                                  {SDL_PIXELFORMAT_RGB565, std::nullopt},
                                  {SDL_PIXELFORMAT_RGB888, SDL_Rect{100, 50, 700, 300}}};
    for (const auto& c : cases) {
        for (int alpha : {215, 225}) {
            Surface screen(SDL_CreateRGBSurfaceWithFormat(0, W + 7, H + 3, 32, c.format));
            if (SDL_BYTESPERPIXEL(c.format) == 2) {
                screen.reset(SDL_CreateRGBSurfaceWithFormat(0, W + 7, H + 3, 16, c.format));
            }
            Uint32 seed = 12345;
            for (int y = 0; y < screen->h; ++y) {
                auto* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
                for (int i = 0; i < screen->w * screen->format->BytesPerPixel; ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    row[i] = static_cast<Uint8>(seed >> 24);
                }
            }
            Surface reference(SDL_ConvertSurface(screen.get(), screen->format, 0));
            if (c.clip) {
                SDL_SetClipRect(screen.get(), &*c.clip);
                SDL_SetClipRect(reference.get(), &*c.clip);
            }
            Surface veil(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_FillRect(veil.get(), nullptr,
                         SDL_MapRGBA(veil->format, 255, 255, 255, static_cast<Uint8>(alpha)));
            SDL_Rect origin{0, 0, W, H};
            SDL_BlitSurface(veil.get(), nullptr, reference.get(), &origin);

            m_renderer->set_screen(screen.get());
            if (alpha == 215) {
                m_renderer->draw_level_complete({});
            } else {
                m_renderer->draw_game_complete({});
            }
            m_renderer->set_screen(m_screen.get());
            EXPECT_EQ(std::memcmp(screen->pixels, reference->pixels,
                                  static_cast<std::size_t>(screen->pitch * screen->h)),
                      0)
                << SDL_GetPixelFormatName(c.format) << " alpha " << alpha;
        }
    }
}

// The menu's notice: a panel framed in the error colour with every line inside it, between
// the subtitle and the start line; a path with no spaces is broken after its folder separators.
TEST(UIRendererNoticeTest, EveryLineStaysInsideItsPanel) {
    struct Case {
        int w, h;
        family::FontSizes sizes;
        std::string path;
    };
    const Case cases[] = {
        {1440,
         900,
         {67, 49, 34},
         "/home/grandmother/.local/share/karubin/session_logs/archive/2026/december/"
         "sorvel_58_proverb_meaning_sessions.csv"},
        // The smallest fonts the game uses, in a small window.
        {1024,
         640,
         {52, 38, 28},
         "/home/grandmother/.local/share/karubin/session_logs/"
         "sorvel_58_proverb_meaning_sessions.csv"},
    };
    for (const Case& c : cases) {
        family::EngineConfig config = test_config(c.w, c.h);
        config.font_sizes = c.sizes;
        const family::EngineTexts texts = blank_texts();
        Surface screen = make_surface(c.w, c.h, config.colors.background);
        family::UIRenderer renderer(screen.get(), texts, config);
        renderer.draw_notice("게임 기록을 저장하지 못했습니다",
                             {"저장 공간이 가득 찼습니다.", "기록 파일: " + c.path});
        const std::optional<core::Rect> ink = ink_box(screen.get(), config.colors.background);
        ASSERT_TRUE(ink.has_value());
        EXPECT_TRUE(contains_color(screen.get(), {ink->x, ink->y, 4, ink->h}, config.colors.error))
            << "the panel's frame is the outermost ink at " << c.w << " x " << c.h;
        EXPECT_GE(ink->x, 40) << c.w << " x " << c.h;
        EXPECT_LE(ink->right(), c.w - 40) << c.w << " x " << c.h;
        EXPECT_GT(ink->y, 190 + c.sizes.medium / 2) << "below the subtitle";
        EXPECT_LT(ink->bottom(), c.h - 170 - c.sizes.medium / 2) << "above the start line";
    }
}

// The menu's guide line lies inside the area where a press opens the guide, and the lines above
// it lie outside, at the smallest and largest screens the game opens and the sizes between.
TEST(UIRendererMenuTest, OnlyTheGuideLineLiesInTheGuideArea) {
    struct Case {
        int w, h;
        family::FontSizes sizes;
    };
    const Case cases[] = {{1100, 740, {55, 40, 28}},
                          {1306, 740, {55, 40, 28}},
                          {1220, 820, {61, 45, 31}},
                          {1440, 900, {67, 49, 34}}};
    const family::EngineTexts all = colour_quiz::engine_texts();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        family::EngineConfig config = test_config(c.w, c.h);
        config.font_sizes = c.sizes;
        const core::Rect area = family::menu_guide_area(config);
        const auto ink_of = [&](family::RequiredText family::EngineTexts::*field) {
            family::EngineTexts texts = blank_texts();
            (texts.*field).value = (all.*field).value;
            Surface screen = make_surface(c.w, c.h, config.colors.background);
            family::UIRenderer renderer(screen.get(), texts, config);
            renderer.draw_menu();
            return ink_box(screen.get(), config.colors.background).value();
        };
        // A press on the middle of a line's letters: the guide line's lands in the area, every
        // other line's outside it. (The two bottom lines sit 35 pixels apart, so how far their
        // letters reach above and below that middle depends on the font the system gives.)
        const core::Rect guide = ink_of(&family::EngineTexts::press_i);
        const core::Rect guide_middle{guide.x, guide.centery() - guide.h / 4, guide.w, guide.h / 2};
        EXPECT_TRUE(guide_middle.x >= area.x && guide_middle.y >= area.y &&
                    guide_middle.right() <= area.right() && guide_middle.bottom() <= area.bottom())
            << "the middle of the guide line's ink inside the area";
        for (auto field : {&family::EngineTexts::controls, &family::EngineTexts::press_space,
                           &family::EngineTexts::subtitle, &family::EngineTexts::title}) {
            const core::Rect ink = ink_of(field);
            const core::Rect middle{ink.x, ink.centery() - ink.h / 4, ink.w, ink.h / 2};
            EXPECT_FALSE(test_support::overlaps(middle, area))
                << "ink " << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h << ", area top "
                << area.y << ", guide line ink " << guide.y << " to " << guide.bottom();
        }
    }
}

TEST(UIRendererLayoutTest, KeepsTheConfiguredSizeOnALargerSurface) {
    const auto config = test_config();
    family::EngineTexts texts = blank_texts();
    texts.title.value = "카루빈";
    auto screen = make_surface(1600, 1000, config.colors.background);
    family::UIRenderer renderer(screen.get(), texts, config);
    renderer.draw_level_complete({});
    EXPECT_EQ(pixel(screen.get(), 1500, 950), config.colors.background);
    EXPECT_NE(pixel(screen.get(), 1439, 899), config.colors.background);

    const core::Color black{0, 0, 0};
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGBA(screen->format, 0, 0, 0, 255));
    renderer.draw_menu();
    EXPECT_EQ(ink_box(screen.get(), black, {0, 0, 1600, 1000}),
              expected_ink(renderer.sized_font(config.font_sizes.large), "카루빈",
                           config.colors.black, black, At::CENTER, 720, 120));
}

TEST_F(UIRendererTest, AGuideScrolledPastItsEndShowsNoLines) {
    m_texts.guide.value = colour_quiz::engine_texts().guide.value;
    m_renderer->draw_license(1000);
    EXPECT_EQ(ink_box(m_screen.get(), m_config.colors.background, {0, 0, W, H}), std::nullopt);
    m_renderer->draw_license(0);
    EXPECT_TRUE(ink_box(m_screen.get(), m_config.colors.background, {0, 0, W, H}));
}

// Every operation with the game's own texts, drawn through the cache (twice, the second time
// with nothing left to render) and with the cache off: the pixels are the same.
TEST(UIRendererCacheTest, CachedAndUncachedDrawingsAreIdentical) {
    const auto config = test_config();
    const family::EngineTexts& texts = colour_quiz::engine_texts();
    auto screen = make_surface(W, H, config.colors.background);
    family::UIRenderer renderer(screen.get(), texts, config);
    const std::vector<std::function<void()>> operations{
        [&] { renderer.draw_menu(); },
        [&] {
            renderer.draw_top_bar({"단계 1", "문항 1 / 5"}, "속담의 속뜻을 골라 주세요.",
                                  {"점수 0"});
        },
        [&] { renderer.draw_feedback("맞았습니다.", config.colors.success, BOARD); },
        [&] { renderer.draw_level_complete({"이번 단계 점수 3 / 5"}); },
        [&] { renderer.draw_game_complete({"전체 점수 87 / 100"}); },
        [&] { renderer.draw_license(0); },
        [&] { renderer.draw_license(3); },
    };
    auto& cache = family::text_cache();
    auto frames = [&] {
        std::vector<std::vector<Uint8>> pictures;
        for (const auto& operation : operations) {
            SDL_FillRect(screen.get(), nullptr,
                         SDL_MapRGBA(screen->format, config.colors.background.r,
                                     config.colors.background.g, config.colors.background.b, 255));
            operation();
            const auto* bytes = static_cast<const Uint8*>(screen->pixels);
            pictures.emplace_back(bytes, bytes + screen->pitch * screen->h);
        }
        return pictures;
    };
    cache.set_enabled(true);
    const auto first = frames();
    const auto renders = cache.render_calls();
    const auto cached = frames();
    EXPECT_EQ(cache.render_calls(), renders) << "texts were rendered again";
    cache.set_enabled(false);
    const auto uncached = frames();
    cache.set_enabled(true);
    ASSERT_EQ(uncached.size(), cached.size());
    for (std::size_t i = 0; i < cached.size(); ++i) {
        EXPECT_TRUE(first[i] == uncached[i]) << "operation " << i;
        EXPECT_TRUE(cached[i] == uncached[i]) << "operation " << i;
    }
}

}  // namespace

namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override { m_font = platform::load_ui_font(30); }
    platform::FontHandle m_font;
    static constexpr core::Color INK{48, 50, 62};
};

TEST_F(TextCacheTest, KeepsTheMostRecentTextsWithinItsBounds) {
    family::TextCache cache(3);
    const std::vector<std::string> texts{"가", "나", "다", "라", "마"};
    for (const auto& text : texts) cache.render(m_font.get(), text, INK);
    EXPECT_EQ(cache.text_count(), 3u);
    EXPECT_EQ(cache.render_calls(), 5u);

    cache.render(m_font.get(), "마", INK);  // still held
    cache.render(m_font.get(), "다", INK);
    EXPECT_EQ(cache.render_calls(), 5u);
    cache.render(m_font.get(), "가", INK);  // evicted long ago
    EXPECT_EQ(cache.render_calls(), 6u);
    // Colour and font style are part of the key.
    cache.render(m_font.get(), "가", core::Color{1, 2, 3});
    TTF_SetFontStyle(m_font.get(), TTF_STYLE_UNDERLINE);
    cache.render(m_font.get(), "가", INK);
    TTF_SetFontStyle(m_font.get(), TTF_STYLE_NORMAL);
    EXPECT_EQ(cache.render_calls(), 8u);
    // So is the size of a font resized in place, and the lines wrapped at one size are not
    // those of another.
    family::TextCache sized;
    sized.render(m_font.get(), "가", INK);
    sized.store_wrap(m_font.get(), "가 나", 40, {"가", "나"});
    ASSERT_TRUE(platform::set_font_size(m_font.get(), 31));
    const auto larger = sized.render(m_font.get(), "가", INK);
    EXPECT_EQ(sized.render_calls(), 2u);
    EXPECT_EQ(sized.find_wrap(m_font.get(), "가 나", 40), std::nullopt);
    ASSERT_TRUE(platform::set_font_size(m_font.get(), 30));
    const auto smaller = sized.render(m_font.get(), "가", INK);
    EXPECT_EQ(sized.render_calls(), 2u);
    EXPECT_NE(sized.find_wrap(m_font.get(), "가 나", 40), std::nullopt);
    EXPECT_GT(larger->h, smaller->h);

    // The byte budget bounds it too, but never below the newest entry.
    family::TextCache small(100, 1);
    small.render(m_font.get(), "가나다", INK);
    small.render(m_font.get(), "라마바", INK);
    EXPECT_EQ(small.text_count(), 1u);
    EXPECT_GT(small.text_bytes(), 1u);
}

TEST_F(TextCacheTest, AHeldSurfaceOutlivesItsEviction) {
    family::TextCache cache(1);
    auto held = cache.render(m_font.get(), "속담", INK);
    ASSERT_TRUE(held);
    const int width = held->w;
    cache.render(m_font.get(), "다른 글", INK);
    EXPECT_EQ(cache.text_count(), 1u);
    // Still readable (the sanitizer run would catch a freed surface).
    auto bytes = static_cast<const Uint8*>(held->pixels);
    int opaque = 0;
    for (int i = 3; i < held->pitch * held->h; i += 4) opaque += bytes[i] == 255;
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(held->w, width);
}

TEST_F(TextCacheTest, EmptyTextsRenderNothingAndClosedFontsAreForgotten) {
    family::TextCache cache;
    EXPECT_EQ(cache.render(m_font.get(), "", INK), nullptr);
    EXPECT_EQ(cache.render(nullptr, "가", INK), nullptr);
    cache.render(m_font.get(), "가", INK);
    cache.store_wrap(m_font.get(), "가 나", 100, {"가 나"});
    ASSERT_EQ(cache.text_count(), 1u);
    ASSERT_EQ(cache.wrap_count(), 1u);
    m_font.reset();  // closing through the handle announces it
    EXPECT_EQ(cache.text_count(), 0u);
    EXPECT_EQ(cache.wrap_count(), 0u);
    EXPECT_EQ(cache.text_bytes(), 0u);
}

// The blend rule written out on its own: a pixel of an ARGB image over a target pixel whose
// bytes sit where the target's format puts them; the byte no colour uses counts as alpha.
Uint32 reference_blend(Uint32 source, Uint32 under, const SDL_PixelFormat* format) {
    const Uint32 a = source >> 24;
    if (a == 0) return under;
    const Uint32 colour_bits = format->Rmask | format->Gmask | format->Bmask;
    int rest = 0;
    while ((colour_bits >> rest) & 0xFF) rest += 8;
    const int shifts[4] = {format->Rshift, format->Gshift, format->Bshift, rest};
    const Uint32 wanted[4] = {(source >> 16) & 0xFF, (source >> 8) & 0xFF, source & 0xFF, 255};
    Uint32 out = 0;
    for (int c = 0; c < 4; ++c) {
        const Uint32 d = (under >> shifts[c]) & 0xFF;
        const Uint32 v = a == 255 ? wanted[c] : ((wanted[c] * a) >> 8) + ((d * (255 - a)) >> 8);
        out |= v << shifts[c];
    }
    return out;
}

Surface noisy_surface(Uint32 format, int w, int h, Uint32 seed) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int i = 0; i < w * surface->format->BytesPerPixel; ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = static_cast<Uint8>(seed >> 24);
        }
    }
    return surface;
}

// What drawing `image` at (x, y) must leave on a copy of `before`, clip rectangle included.
Surface expected_drawing(const SDL_Surface* before, SDL_Surface* image, int x, int y) {
    Surface expected(SDL_ConvertSurface(const_cast<SDL_Surface*>(before), before->format, 0));
    const SDL_Rect& clip = before->clip_rect;
    for (int iy = 0; iy < image->h; ++iy) {
        for (int ix = 0; ix < image->w; ++ix) {
            const int tx = x + ix, ty = y + iy;
            if (tx < clip.x || ty < clip.y || tx >= clip.x + clip.w || ty >= clip.y + clip.h)
                continue;
            const Uint32 source = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(image->pixels) + iy * image->pitch)[ix];
            auto* target = reinterpret_cast<Uint32*>(static_cast<Uint8*>(expected->pixels) +
                                                     ty * expected->pitch) +
                           tx;
            *target = reference_blend(source, *target, expected->format);
        }
    }
    return expected;
}

bool same_bytes(const SDL_Surface* a, const SDL_Surface* b) {
    return a->pitch == b->pitch && a->h == b->h &&
           std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch * a->h)) == 0;
}

class TextImageTest : public TextCacheTest {
protected:
    std::shared_ptr<family::TextImage> make_image() {
        return std::make_shared<family::TextImage>(family::SurfacePtr(TTF_RenderUTF8_Blended(
            m_font.get(), "가나다 속담 AB gy", SDL_Color{200, 60, 30, 255})));
    }
};

// Drawn again and again on changing backgrounds (noise, a plain colour, noise beside a plain
// colour), partly off the target and cut by its clip rectangle, every pixel follows the rule,
// whether it came from the prepared pixels or was blended afresh.
TEST_F(TextImageTest, EveryDrawFollowsTheBlendRule) {
    for (Uint32 format :
         {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888,
          SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGBA8888}) {
        auto image = make_image();
        const int w = image->w() + 40;
        const int h = image->h() + 30;
        for (int round = 0; round < 6; ++round) {
            Surface target = noisy_surface(format, w, h, 7u + static_cast<Uint32>(round));
            const Uint32 plain = round % 3 == 0 ? 0x11223344u : 0xFFFFFFFFu;
            SDL_Rect plain_part{round % 3 == 2 ? w / 3 : 0, 0, w, h};
            if (round % 3 != 1) SDL_FillRect(target.get(), &plain_part, plain);
            if (round >= 3) {
                SDL_Rect clip{5, 8, w - 30, h - 20};
                SDL_SetClipRect(target.get(), &clip);
            }
            const int x = round % 2 == 0 ? -9 : 25;
            const int y = round % 2 == 0 ? 12 : -4;
            Surface expected = expected_drawing(target.get(), image->surface(), x, y);
            image->draw(target.get(), x, y);
            EXPECT_TRUE(same_bytes(target.get(), expected.get()))
                << SDL_GetPixelFormatName(format) << " round " << round;
        }
    }
}

TEST_F(TextImageTest, APromisedFillIsWrittenAsIfReadAndOtherFormatsUseSdl) {
    auto image = make_image();
    const int w = image->w() + 20;
    const int h = image->h() + 20;
    Surface target = noisy_surface(SDL_PIXELFORMAT_RGB888, w, h, 3);
    const SDL_Rect plain{10, 14, w / 2, h - 30};
    const Uint32 white = SDL_MapRGB(target->format, 255, 255, 255);
    SDL_FillRect(target.get(), &plain, white);
    Surface expected = expected_drawing(target.get(), image->surface(), 4, 6);
    image->draw(target.get(), 4, 6, family::TextImage::KnownFill{plain, white});
    EXPECT_TRUE(same_bytes(target.get(), expected.get()));

    // A 16-bit target is left to SDL's own blit.
    Surface small = noisy_surface(SDL_PIXELFORMAT_RGB565, w, h, 5);
    Surface by_sdl(SDL_ConvertSurface(small.get(), small->format, 0));
    SDL_Rect place{4, 6, image->w(), image->h()};
    SDL_BlitSurface(image->surface(), nullptr, by_sdl.get(), &place);
    image->draw(small.get(), 4, 6);
    EXPECT_TRUE(same_bytes(small.get(), by_sdl.get()));
}

}  // namespace
