// The frame drawing: what each state hands the renderer, the prompt fitting, the browser
// build's text blocks, and presenting only changed pictures.
#include <gtest/gtest.h>

#include "family/helpers/senior_helpers.h"
#include "karubin/game.h"
#include "karubin/language.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fixture_levels.h"

using family::GameState;
using namespace test_support;

namespace {

// Records the renderer operations a frame asks for.
class RecordingRenderer final : public family::ScreenRenderer {
public:
    void draw_menu() override { calls.push_back("menu"); }
    void draw_top_bar(const std::vector<std::string>& left, const std::string& center,
                      const std::vector<std::string>& right) override {
        calls.push_back("top_bar");
        top_left = left;
        top_center = center;
        top_right = right;
    }
    void draw_feedback(const std::string& text, family::Color) override {
        calls.push_back("feedback:" + text);
    }
    void draw_level_complete(const std::vector<std::string>& lines, bool last) override {
        calls.push_back("level_complete:" + lines.at(0) + (last ? ":last" : ""));
    }
    void draw_game_complete(const std::vector<std::string>& lines) override {
        calls.push_back("game_complete:" + lines.at(0));
    }
    void draw_license(int offset) override { calls.push_back("license:" + std::to_string(offset)); }

    std::vector<std::string> calls;
    std::vector<std::string> top_left, top_right;
    std::string top_center;
};

std::unique_ptr<family::ChoiceGame> fixture_game(const TempDir& logs, family::Trial trial,
                                                 int height = 900, bool web = false) {
    return std::make_unique<family::ChoiceGame>(
        test_config(logs.path(), height == 900 ? 1440 : 1306, height, web),
        std::make_unique<FixtureLevels>(std::vector{std::move(trial)}),
        std::make_unique<karubin::LanguageManager>());
}

TEST(PlayScreenTest, EachStateHandsTheRendererItsScreen) {
    TempDir logs;
    karubin::Game game(test_config(logs.path()));
    RecordingRenderer recorder;
    game.set_screen_renderer(&recorder);

    game.paint_frame();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"menu"});

    game._start_new_game();
    recorder.calls.clear();
    game.paint_frame();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"top_bar"});
    EXPECT_EQ(recorder.top_left, (std::vector<std::string>{"단계 1", "문항 1 / 5"}));
    EXPECT_EQ(recorder.top_center, "속담의 속뜻을 골라 주세요.");
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 0"});

    game._handle_choice(game.level_manager->get_current_trial().correct_index);
    recorder.calls.clear();
    game.paint_frame();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"top_bar", "feedback:맞았습니다."}));
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 1"});

    game.summary_lines = {"이번 단계 점수 3 / 5"};
    game.state = GameState::LEVEL_COMPLETE;
    recorder.calls.clear();
    game.paint_frame();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"level_complete:이번 단계 점수 3 / 5"});

    game.total_score = 87;
    game.total_trials = 100;
    game.state = GameState::GAME_COMPLETE;
    recorder.calls.clear();
    game.paint_frame();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"game_complete:전체 점수 87 / 100"});

    game.state = GameState::LICENSE;
    game.license_scroll_offset = 2;
    recorder.calls.clear();
    game.paint_frame();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"license:2"});
    game.set_screen_renderer(nullptr);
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
        auto game = fixture_game(logs, text_trial(c.prompt), c.height);
        game->start_level(0);
        EXPECT_EQ(game->fitted_prompt_size(game->prompt_rect, c.prompt), c.expected) << c.height;
    }
}

TEST(PromptFittingTest, TheChosenSizeIsTheLargestThatFits) {
    TempDir logs;
    std::string prompt = "이런 뜻을 가진 속담은?\n";
    for (int words = 0; words < 40; ++words) {
        prompt += "뜻 ";
        auto game = fixture_game(logs, text_trial(prompt));
        game->start_level(0);
        const family::Rect area = game->prompt_rect;
        const int size = game->fitted_prompt_size(area, prompt);
        auto height_at = [&](int s) {
            TTF_Font* font = game->_sized_font(s);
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

TEST(WebContentBlocksTest, PromptThenAnswersOverTheirBoxes) {
    TempDir logs;
    auto game = fixture_game(logs, text_trial("이런 뜻을 가진 속담은?\n작은 것도 모으면 크게 된다"),
                             900, true);
    game->start_level(0);
    game->draw();
    const auto blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 5u);
    const auto& prompt = blocks[0];
    EXPECT_EQ((family::Rect{prompt.x, prompt.y, prompt.w, prompt.h}), game->prompt_rect);
    EXPECT_EQ(prompt.text, "이런 뜻을 가진 속담은?\n작은 것도 모으면 크게 된다");
    EXPECT_EQ(prompt.fontWeight, 800);
    EXPECT_EQ(prompt.color, "#30323e");
    EXPECT_EQ(prompt.paddingX, 16);
    EXPECT_EQ(prompt.paddingY, 10);
    EXPECT_EQ(prompt.lineHeight, 1.25);
    EXPECT_EQ(prompt.fontSize, game->fitted_prompt_size(game->prompt_rect, prompt.text));
    const std::vector<std::string> options{"하나", "둘", "셋", "넷"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& block = blocks[i + 1];
        EXPECT_EQ((family::Rect{block.x, block.y, block.w, block.h}), game->option_rects[i]);
        EXPECT_EQ(block.text, options[i]);
        EXPECT_EQ(block.fontSize, 49);
        EXPECT_EQ(block.paddingX, 14);
        EXPECT_EQ(block.paddingY, 8);
        EXPECT_EQ(block.lineHeight, 1.15);
    }
    // The blocks are the frame's: the next frame starts them afresh.
    game->draw();
    EXPECT_EQ(game->_build_web_content_blocks().size(), 5u);
}

TEST(WebContentBlocksTest, EmptyTextsMakeNoBlockAndTheDesktopMakesNone) {
    TempDir logs;
    auto trial = text_trial("");
    trial.options[2] = "";
    auto web = fixture_game(logs, trial, 900, true);
    web->start_level(0);
    web->draw();
    EXPECT_EQ(web->_build_web_content_blocks().size(), 3u);
    web.reset();  // one engine at a time: each owns SDL while it lives

    auto desktop = fixture_game(logs, text_trial("질문"), 900, false);
    desktop->start_level(0);
    desktop->draw();
    EXPECT_TRUE(desktop->_build_web_content_blocks().empty());
}

TEST(WebContentBlocksTest, CanvasButtonsCarryNoTextInTheBrowserBuild) {
    TempDir logs;
    auto web = fixture_game(logs, text_trial("질문"), 900, true);
    web->start_level(0);
    web->paint_frame();
    // Inside the first button, away from its border, every pixel is the white fill.
    const family::Rect inner = web->option_rects[1].inflate(-40, -30);
    SDL_Surface* s = web->screen;
    const Uint32 white = SDL_MapRGB(s->format, 255, 255, 255);
    int other = 0;
    for (int y = inner.y; y < inner.bottom(); ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          y * s->pitch);
        for (int x = inner.x; x < inner.right(); ++x) other += (row[x] & 0xffffff) != (white & 0xffffff);
    }
    EXPECT_EQ(other, 0);
}

TEST(CssColorTest, HexForColoursTextUnchanged) {
    EXPECT_EQ(family::_css_color(family::Color{255, 255, 255, 215}), "#ffffff");
    EXPECT_EQ(family::_css_color(family::Color{48, 50, 62}), "#30323e");
    EXPECT_EQ(family::_css_color(family::Color{0, 10, 171}), "#000aab");
    EXPECT_EQ(family::_css_color(std::string_view("#abcdef")), "#abcdef");
}

TEST(PresentingTest, AnUnchangedPictureIsNotPresentedAgain) {
    TempDir logs;
    karubin::Game game(test_config(logs.path()));
    frame(game);
    const int after_first = game.presented_frames();
    frames(game, 30);
    EXPECT_EQ(game.presented_frames(), after_first);

    push_key(SDLK_SPACE);
    frame(game);
    EXPECT_EQ(game.presented_frames(), after_first + 1);
    push_key(SDLK_DOWN);
    frame(game);
    EXPECT_EQ(game.presented_frames(), after_first + 2);
    frames(game, 10);
    EXPECT_EQ(game.presented_frames(), after_first + 2);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(exposed);
    frame(game);
    EXPECT_EQ(game.presented_frames(), after_first + 3);

    // The feedback message appears and, 72 frames on, gives way to the next question.
    game._handle_choice(0);
    frames(game, 71);
    EXPECT_EQ(game.presented_frames(), after_first + 4);
    frame(game);
    EXPECT_EQ(game.presented_frames(), after_first + 5);
}

}  // namespace
