// Pictures in questions and answers, the study panel and the level study screens, with a
// level source that has them and PNG icons this test writes itself.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>

#include "family/hosts/desktop_host.h"
#include "family/overlay/overlay_recorder.h"
#include "family/screens/frame_painter.h"
#include "family/ui/icon_loader.h"
#include "platform/resource_paths.h"
#include "platform/utf8_path.h"
#include "sibling_game/colour_quiz_texts.h"
#include "tests/support/browser_config.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fixture_levels.h"
#include "tests/support/surface_pixels.h"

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

    // The worked values below are for a one-column board at 1440 x 900 with these font sizes.
    family::EngineConfig config() const {
        family::EngineConfig config = quiz_config(logs.path(), 1440, 900);
        config.option_columns = 1;
        config.font_sizes = {67, 49, 34};
        return config;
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

TEST_F(PictureTest, StudyScreensCountInTheHeaderAndTheThirdPressShowsTheQuestion) {
    write_png("study.png", 600, 300);
    auto levels = std::make_shared<FixtureLevels>(
        std::vector{text_trial("질문")}, 2,
        std::vector<family::StudyScreen>{{"제목", "study.png", {"하나", "둘", "셋"}},
                                         {"", "", {"넷"}},
                                         {"셋째", "missing.png", {}}});
    family::ChoiceGame game(browser_config(config()),
                            with_levels(colour_quiz::game_content(), std::move(levels)));
    // The browser build's frame: shapes on a canvas, texts recorded as the page's blocks.
    const family::EngineConfig& settings = game.config();
    Surface canvas_surface =
        make_surface(settings.screen_width, settings.screen_height, settings.colors.background);
    family::UIRenderer canvas(canvas_surface.get(), game.texts(), settings);
    family::OverlayRecorder recorder(canvas);
    auto paint = [&] {
        recorder.reset();
        const family::FrameDescription frame = family::describe_frame(game);
        family::paint_frame(frame, game.config(), recorder);
        return frame;
    };
    game.start_new_game();
    for (int screen = 1; screen <= 3; ++screen) {
        const family::FrameDescription frame = paint();
        const family::TopBar* bar = frame.top_bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->right_lines, std::vector<std::string>{std::to_string(screen) + " / 3"});
        EXPECT_EQ(bar->left_lines, std::vector<std::string>{"단계 1"});
        EXPECT_EQ(bar->center_line, "천천히 살펴보세요.");
        if (screen == 1) {
            // Title, three lines and the hint become text blocks; the hint is lighter.
            const auto& blocks = recorder.content_blocks();
            ASSERT_EQ(blocks.size(), 5u);
            EXPECT_EQ(blocks[0].text, "제목");
            EXPECT_EQ(blocks[0].fontWeight, 800);
            EXPECT_EQ(blocks[4].text, "화면을 누르면 넘어갑니다.");
            EXPECT_EQ(blocks[4].fontWeight, 700);
            // The lines start below the title and the 130-high picture.
            EXPECT_EQ(blocks[1].y, 130 + 26 + 78 + 10 + 130 + 14);
        }
        game.press();
    }
    EXPECT_FALSE(game.level_study_active());
    EXPECT_EQ(paint().top_bar()->center_line, "알맞은 답을 고르세요.");
}

TEST_F(PictureTest, PictureQuestionsDrawPicturesAndTheDesktopFallsBackToText) {
    write_png("a.png", 300, 300);
    auto trial = text_trial("그림이 없으면 이 글이 보입니다");
    trial.image = "missing.png";
    trial.option_images = {"a.png", "a.png", "a.png", "a.png"};
    family::ChoiceGame game(config(),
                            with_levels(colour_quiz::game_content(),
                                        std::make_shared<FixtureLevels>(std::vector{trial})));
    family::DesktopHost host(game);
    game.start_new_game();
    host.paint();
    // Each button shows the red picture, held within min(w, h) - 16 = 99 pixels.
    const core::Rect b = game.option_rects()[0];
    const SDL_Surface* s = host.screen();
    const core::Color red{220, 30, 30};
    EXPECT_TRUE(same_rgb(pixel(s, b.centerx(), b.centery()), red));
    EXPECT_TRUE(same_rgb(pixel(s, b.centerx() + 49, b.centery()), red));
    EXPECT_FALSE(same_rgb(pixel(s, b.centerx() + 51, b.centery()), red));
    // The missing single picture gives way to the prompt text on the desktop.
    int dark = 0;
    for (int x = game.prompt_rect().x; x < game.prompt_rect().right(); ++x) {
        const core::Color p = pixel(s, x, game.board_rect().centery());
        dark += p.r < 128 && p.g < 128;
    }
    EXPECT_GT(dark, 0);
}

}  // namespace
