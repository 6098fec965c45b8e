// Pictures in questions and answers, the study panel and the level study screens, with a
// level source that has them and PNG icons this test writes itself.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "family/ui/icon_loader.h"
#include "karubin/language.h"
#include "platform/resource_paths.h"
#include "platform/utf8_path.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fixture_levels.h"

using namespace test_support;

namespace {

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous_base = platform::resource_base();
        platform::set_resource_base(m_base.path());
        std::filesystem::create_directories(icons());
    }
    void TearDown() override { platform::set_resource_base(m_previous_base); }

    std::filesystem::path icons() const { return m_base.path() / "assets" / "icons"; }
    // A PNG of the given size, opaque red, written with SDL2_image.
    void write_png(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 30, 30, 255));
        ASSERT_EQ(IMG_SavePNG(s, platform::utf8_of(icons() / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    TempDir m_base;
    TempDir logs;
    std::filesystem::path m_previous_base;
};

TEST_F(PictureTest, PicturesShrinkToTheTruncatedSizesAndNeverGrow) {
    struct Case {
        int w, h, max, expected_w, expected_h;
    };
    for (const Case& c : {Case{600, 300, 260, 260, 130}, Case{1000, 999, 148, 148, 147},
                          Case{100, 80, 148, 100, 80}, Case{3000, 2, 100, 100, 1}}) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        write_png(name, c.w, c.h);
        SDL_Surface* picture = family::load_icon(name, c.max);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->w, c.expected_w) << name;
        EXPECT_EQ(picture->h, c.expected_h) << name;
        EXPECT_EQ(family::load_icon(name, c.max), picture);  // cached per (name, size)
    }
}

TEST_F(PictureTest, AFailedLoadIsRememberedAndNotTriedAgain) {
    EXPECT_EQ(family::load_icon("later.png", 148), nullptr);
    write_png("later.png", 10, 10);
    EXPECT_EQ(family::load_icon("later.png", 148), nullptr);
    EXPECT_NE(family::load_icon("later.png", 149), nullptr);  // another size is its own pair
}

TEST_F(PictureTest, ShrinkingFiltersInsteadOfPickingPixels) {
    // Alternating black and white columns average to grey when shrunk with filtering; picking
    // pixels would keep pure black or white.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int x = 0; x < 400; ++x) {
        SDL_Rect column{x, 0, 1, 40};
        const Uint8 v = (x % 2) ? 255 : 0;
        SDL_FillRect(s, &column, SDL_MapRGBA(s->format, v, v, v, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, platform::utf8_of(icons() / "stripes.png").c_str()), 0);
    SDL_FreeSurface(s);
    SDL_Surface* small = family::load_icon("stripes.png", 100);
    ASSERT_NE(small, nullptr);
    Uint8 r, g, b, a;
    const Uint32 pixel = static_cast<const Uint32*>(small->pixels)[small->w / 2];
    SDL_GetRGBA(pixel, small->format, &r, &g, &b, &a);
    EXPECT_GT(r, 40);
    EXPECT_LT(r, 215);
}

// The study screen's share of its board, from the table of worked values at 1440 x 900.
TEST(StudyScreenLayoutTest, WorkedValues) {
    const family::FontSizes sizes{67, 49, 34};
    struct Case {
        bool title;
        int picture_h, lines, used, room, step, size;
    };
    for (const Case& c :
         {Case{false, 0, 3, 52, 608, 82, 49}, Case{true, 260, 3, 404, 256, 82, 49},
          Case{true, 260, 6, 404, 256, 42, 34}, Case{true, 0, 8, 130, 530, 66, 44}}) {
        const auto layout = family::study_screen_layout(sizes, 660, c.title, c.picture_h, c.lines);
        EXPECT_EQ(layout.text_line, 78);
        EXPECT_EQ(layout.used, c.used);
        EXPECT_EQ(layout.room, c.room);
        EXPECT_EQ(layout.line_step, c.step);
        EXPECT_EQ(layout.line_size, c.size);
    }
}

// Records the header each frame asks for.
class HeaderRecorder final : public family::ScreenRenderer {
public:
    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>& left, const std::string& center,
                      const std::vector<std::string>& right) override {
        last_left = left;
        last_center = center;
        last_right = right;
    }
    void draw_feedback(const std::string&, family::Color) override {}
    void draw_level_complete(const std::vector<std::string>&, bool) override {}
    void draw_game_complete(const std::vector<std::string>&) override {}
    void draw_license(int) override {}
    std::vector<std::string> last_left, last_right;
    std::string last_center;
};

TEST_F(PictureTest, StudyScreensCountInTheHeaderAndTheThirdPressShowsTheQuestion) {
    write_png("study.png", 600, 300);
    auto levels = std::make_unique<FixtureLevels>(
        std::vector{text_trial("질문")}, 2,
        std::vector<family::StudyScreen>{{"제목", "study.png", {"하나", "둘", "셋"}},
                                         {"", "", {"넷"}},
                                         {"셋째", "missing.png", {}}});
    family::ChoiceGame game(test_config(logs.path(), 1440, 900, true), std::move(levels),
                            std::make_unique<karubin::LanguageManager>());
    HeaderRecorder header;
    game.set_screen_renderer(&header);
    game.start_level(0);
    for (int screen = 1; screen <= 3; ++screen) {
        game.draw();
        EXPECT_EQ(header.last_right, std::vector<std::string>{std::to_string(screen) + " / 3"});
        EXPECT_EQ(header.last_left, std::vector<std::string>{"단계 1"});
        EXPECT_EQ(header.last_center, "잠시 살펴보세요.");
        if (screen == 1) {
            // Title, three lines and the hint become text blocks; the hint is lighter.
            const auto blocks = game._build_web_content_blocks();
            ASSERT_EQ(blocks.size(), 5u);
            EXPECT_EQ(blocks[0].text, "제목");
            EXPECT_EQ(blocks[0].fontWeight, 800);
            EXPECT_EQ(blocks[4].text, "화면을 누르거나 스페이스를 누르세요.");
            EXPECT_EQ(blocks[4].fontWeight, 700);
            // The lines start below the title and the 130-high picture.
            EXPECT_EQ(blocks[1].y, 130 + 26 + 78 + 10 + 130 + 14);
        }
        push_key(SDLK_SPACE);
        frame(game);
    }
    EXPECT_FALSE(game.level_study_active());
    game.draw();
    EXPECT_EQ(header.last_center, "속담의 속뜻을 골라 주세요.");
    game.set_screen_renderer(nullptr);
}

TEST_F(PictureTest, PictureQuestionsDrawPicturesAndTheDesktopFallsBackToText) {
    write_png("a.png", 300, 300);
    auto trial = text_trial("그림이 없으면 이 글이 보입니다");
    trial.image = "missing.png";
    trial.option_images = {"a.png", "a.png", "a.png", "a.png"};
    family::ChoiceGame game(test_config(logs.path()),
                            std::make_unique<FixtureLevels>(std::vector{trial}),
                            std::make_unique<karubin::LanguageManager>());
    game.start_level(0);
    game.paint_frame();
    // Each button shows the red picture, held within min(w, h) - 16 = 99 pixels.
    const family::Rect b = game.option_rects[0];
    SDL_Surface* s = game.screen;
    auto pixel = [s](int x, int y) {
        Uint8 r, g, bl;
        SDL_GetRGB(
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x],
            s->format, &r, &g, &bl);
        return std::array<int, 3>{r, g, bl};
    };
    EXPECT_EQ(pixel(b.centerx(), b.centery()), (std::array<int, 3>{220, 30, 30}));
    EXPECT_EQ(pixel(b.centerx() + 49, b.centery()), (std::array<int, 3>{220, 30, 30}));
    EXPECT_NE(pixel(b.centerx() + 51, b.centery()), (std::array<int, 3>{220, 30, 30}));
    // The missing single picture gives way to the prompt text on the desktop.
    int dark = 0;
    for (int x = game.prompt_rect.x; x < game.prompt_rect.right(); ++x) {
        const auto p = pixel(x, game.board_rect.centery());
        dark += p[0] < 128 && p[1] < 128;
    }
    EXPECT_GT(dark, 0);
}

}  // namespace
