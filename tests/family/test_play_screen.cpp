// The frame drawing: what each of the sibling's screens hands the renderer, the prompt fitting,
// the browser build's text blocks recorded over the canvas, and the canvas buttons' texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "family/drawing/text_wrap.h"
#include "family/overlay/overlay_recorder.h"
#include "family/screens/frame_painter.h"
#include "sibling_game/colour_quiz_texts.h"
#include "tests/support/browser_config.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fixture_levels.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/recording_voice.h"
#include "tests/support/surface_pixels.h"

using family::GameState;
using namespace test_support;

namespace {

// The "듣기" button is painted after the answers and before the stop button, whose question
// must cover it, on study screens and questions alike, and only while reading is offered.
TEST(PlayScreenTest, TheListenButtonIsPaintedBeforeTheStopButton) {
    TempDir logs;
    family::ChoiceGame game(quiz_config(logs.path()), colour_quiz::game_content());
    RecordingVoice voice;
    game.set_voice(&voice);
    family::CarerSettings settings;
    settings.stop_button = true;
    settings.read_aloud = family::ReadAloud::ON_REQUEST;
    game.apply_settings(settings);
    game.start_new_game();
    for (int screen = 0; screen < 5; ++screen) {
        SCOPED_TRACE(screen);
        RecordingRenderer recorder;
        family::paint_frame(family::describe_frame(game), game.config(), recorder);
        const auto listen = std::find(recorder.parts.begin(), recorder.parts.end(), "listen:듣기");
        const auto stop = std::find(recorder.parts.begin(), recorder.parts.end(), "stop:그만하기");
        ASSERT_NE(listen, recorder.parts.end());
        ASSERT_NE(stop, recorder.parts.end());
        EXPECT_EQ(listen + 1, stop);
        game.press();  // the study screens, then the first question
    }
    voice.set_korean(false);
    RecordingRenderer recorder;
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(std::count(recorder.parts.begin(), recorder.parts.end(), "listen:듣기"), 0);
}

// The family's screens with the sibling's texts, reached by playing.
TEST(PlayScreenTest, EachStateHandsTheRendererItsScreen) {
    TempDir logs;
    family::ChoiceGame game(quiz_config(logs.path()), colour_quiz::game_content());
    RecordingRenderer recorder;

    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"menu"});

    // A study screen: its count in the header, its title, picture and line.
    game.start_new_game();
    game.press();
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"top_bar"});
    EXPECT_EQ(recorder.top_left, std::vector<std::string>{"단계 1"});
    EXPECT_EQ(recorder.top_center, "천천히 살펴보세요.");
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"2 / 4"});
    EXPECT_EQ(recorder.parts, (std::vector<std::string>{"text:오늘 배울 색깔", "picture:yellow.png",
                                                        "text:이 색은 노랑입니다",
                                                        "text:화면을 누르면 넘어갑니다."}));

    // The first question: its picture instead of a prompt, four named buttons and the focus.
    for (int i = 0; i < 3; ++i) game.press();
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.top_left, (std::vector<std::string>{"단계 1", "문제 1 / 4"}));
    EXPECT_EQ(recorder.top_center, "알맞은 답을 고르세요.");
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 0"});
    EXPECT_EQ(recorder.parts,
              (std::vector<std::string>{"picture:red.png", "button:빨강", "button:노랑",
                                        "button:초록", "button:파랑", "focus"}));

    game.answer(0);
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"top_bar", "feedback:잘하셨습니다!"}));
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 1"});

    for (int q = 1; q < 4; ++q) {
        for (int i = 0; i < game.config().feedback_duration; ++i) game.frame_passed();
        const int right = game.current_trial().correct_index;
        game.answer(q == 3 ? right : (right + 1) % 4);
    }
    for (int i = 0; i < game.config().feedback_duration; ++i) game.frame_passed();
    ASSERT_EQ(game.state(), GameState::LEVEL_COMPLETE);
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"level_complete:이 단계 점수 2 / 4"});

    // Level 2 asks for pictures: each button shows one, its name not drawn as a label.
    game.next_level();
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.parts.front(), "prompt:노랑을 고르세요");
    EXPECT_NE(std::find(recorder.parts.begin(), recorder.parts.end(), "picture:blue.png"),
              recorder.parts.end());

    game.leave_game();
    game.open_guide();
    game.scroll_guide(-2);
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"license:2"});
}

// A canvas for a one-question fixture game, its config kept alive beside the renderer.
struct Canvas {
    Canvas(family::EngineConfig engine_config)
        : config(std::move(engine_config)),
          screen(make_surface(config.screen_width, config.screen_height, config.colors.background)),
          renderer(screen.get(), texts, config) {}
    family::EngineConfig config;
    const family::EngineTexts& texts = colour_quiz::engine_texts();
    Surface screen;
    family::UIRenderer renderer;
};

// The sibling's palette with 카루빈's font sizes at these heights, so that the worked values of
// the fitting stay comparable.
family::EngineConfig fitting_config(const TempDir& logs, int height) {
    family::EngineConfig config = quiz_config(logs.path(), height == 900 ? 1440 : 1306, height);
    config.font_sizes =
        height == 900 ? family::FontSizes{67, 49, 34} : family::FontSizes{55, 40, 28};
    return config;
}

std::unique_ptr<family::ChoiceGame> fixture_game(family::EngineConfig config, family::Trial trial) {
    auto game = std::make_unique<family::ChoiceGame>(
        std::move(config),
        with_levels(colour_quiz::game_content(),
                    std::make_shared<FixtureLevels>(std::vector{std::move(trial)})));
    game->start_new_game();
    return game;
}

struct FitCase {
    int height;
    std::string prompt;
    int expected;
};

TEST(PromptFittingTest, StartsAtTheMediumSizeAndEndsBelowTheFloor) {
    const std::string endless = [] {
        std::string text;
        for (int i = 0; i < 60; ++i) text += "가는 말이 고와야 오는 말이 곱다 ";
        return text;
    }();
    for (const FitCase& c : {FitCase{900, "등잔 밑이 어둡다", 49}, FitCase{900, endless, 29},
                             FitCase{740, "등잔 밑이 어둡다", 40}, FitCase{740, endless, 24}}) {
        TempDir logs;
        auto game = fixture_game(fitting_config(logs, c.height), text_trial(c.prompt));
        Canvas canvas(game->config());
        EXPECT_EQ(canvas.renderer.fitted_prompt_size(game->prompt_rect(), c.prompt), c.expected)
            << c.height;
    }
}

TEST(PromptFittingTest, TheChosenSizeIsTheLargestThatFits) {
    TempDir logs;
    std::string prompt = "이런 뜻을 가진 속담은?\n";
    for (int words = 0; words < 40; ++words) {
        prompt += "뜻 ";
        auto game = fixture_game(fitting_config(logs, 900), text_trial(prompt));
        Canvas canvas(game->config());
        const core::Rect area = game->prompt_rect();
        const int size = canvas.renderer.fitted_prompt_size(area, prompt);
        auto height_at = [&](int s) {
            TTF_Font* font = canvas.renderer.sized_font(s);
            const int lines = static_cast<int>(family::wrap_text(prompt, font, area.w).size());
            return lines * (TTF_FontLineSkip(font) + 8) - 8;
        };
        if (size > 30) {
            EXPECT_LE(height_at(size), area.h) << words;
        }
        if (size < 49) {
            EXPECT_GT(height_at(size + 2), area.h) << words;
        }
    }
}

// The browser build's frame through the recorder over a canvas.
struct Recorded {
    explicit Recorded(const family::ChoiceGame& game)
        : canvas(game.config()), recorder(canvas.renderer) {}
    const std::vector<family::ContentBlock>& paint(const family::ChoiceGame& game) {
        recorder.reset();
        family::paint_frame(family::describe_frame(game), game.config(), recorder);
        return recorder.content_blocks();
    }
    Canvas canvas;
    family::OverlayRecorder recorder;
};

TEST(WebContentBlocksTest, PromptThenAnswersOverTheirBoxes) {
    TempDir logs;
    auto game = fixture_game(browser_config(fitting_config(logs, 900)),
                             text_trial("이런 뜻을 가진 속담은?\n작은 것도 모으면 크게 된다"));
    Recorded frame(*game);
    const auto blocks = frame.paint(*game);
    ASSERT_EQ(blocks.size(), 5u);
    const auto& prompt = blocks[0];
    EXPECT_EQ((core::Rect{prompt.x, prompt.y, prompt.w, prompt.h}), game->prompt_rect());
    EXPECT_EQ(prompt.text, "이런 뜻을 가진 속담은?\n작은 것도 모으면 크게 된다");
    EXPECT_EQ(prompt.fontWeight, 800);
    EXPECT_EQ(prompt.color, "#222228");  // the palette's black
    EXPECT_EQ(prompt.paddingX, 16);
    EXPECT_EQ(prompt.paddingY, 10);
    EXPECT_EQ(prompt.lineHeight, 1.25);
    EXPECT_EQ(prompt.fontSize,
              frame.canvas.renderer.fitted_prompt_size(game->prompt_rect(), prompt.text));
    const std::vector<std::string> options{"하나", "둘", "셋", "넷"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& block = blocks[i + 1];
        EXPECT_EQ((core::Rect{block.x, block.y, block.w, block.h}), game->option_rects()[i]);
        EXPECT_EQ(block.text, options[i]);
        EXPECT_EQ(block.fontSize, 49);
        EXPECT_EQ(block.paddingX, 14);
        EXPECT_EQ(block.paddingY, 8);
        EXPECT_EQ(block.lineHeight, 1.15);
    }
    // The blocks are the frame's: the next frame starts them afresh.
    EXPECT_EQ(frame.paint(*game).size(), 5u);
}

TEST(WebContentBlocksTest, EmptyTextsMakeNoBlock) {
    TempDir logs;
    auto trial = text_trial("");
    trial.options[2] = "";
    auto game = fixture_game(browser_config(fitting_config(logs, 900)), trial);
    Recorded frame(*game);
    const auto blocks = frame.paint(*game);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].text, "하나");
    EXPECT_EQ(blocks[1].text, "둘");
    EXPECT_EQ(blocks[2].text, "넷");
}

// Inside a button, away from its border: the browser build's canvas leaves the white fill alone
// (the page lays the label over it); the desktop's canvas draws the label there.
TEST(CanvasButtonsTest, CarryTheirTextOnlyOnTheDesktop) {
    TempDir logs;
    for (const bool web : {true, false}) {
        SCOPED_TRACE(web ? "browser" : "desktop");
        auto config = fitting_config(logs, 900);
        if (web) config = browser_config(config);
        auto game = fixture_game(config, text_trial("질문"));
        Recorded frame(*game);
        if (web) {
            frame.paint(*game);
        } else {
            family::paint_frame(family::describe_frame(*game), game->config(),
                                frame.canvas.renderer);
        }
        const core::Rect inner = game->option_rects()[1].inflate(-40, -30);
        const SDL_Surface* s = frame.canvas.screen.get();
        int other = 0;
        for (int y = inner.y; y < inner.bottom(); ++y) {
            for (int x = inner.x; x < inner.right(); ++x) {
                other += !same_rgb(pixel(s, x, y), game->config().colors.white);
            }
        }
        if (web) {
            EXPECT_EQ(other, 0);
        } else {
            EXPECT_GT(other, 0);
        }
    }
}

TEST(CssColorTest, HexForColoursTextUnchanged) {
    EXPECT_EQ(family::css_color(core::Color{255, 255, 255, 215}), "#ffffff");
    EXPECT_EQ(family::css_color(core::Color{48, 50, 62}), "#30323e");
    EXPECT_EQ(family::css_color(core::Color{0, 10, 171}), "#000aab");
    EXPECT_EQ(family::css_color(std::string_view("#abcdef")), "#abcdef");
}

}  // namespace
