// The sibling game 색깔 찾기 in its browser settings through the page overlay and a fake page:
// its study screens and picture questions reach the page as content blocks while the canvas
// shows the pictures, and its summaries and guide reach it as modals with its own texts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "family/hosts/game_window.h"
#include "family/hosts/sdl_input.h"
#include "family/overlay/overlay_json.h"
#include "family/overlay/web_dom_overlay.h"
#include "tests/support/browser_config.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fake_page.h"
#include "tests/support/quiz_pictures.h"
#include "tests/support/sdl_events.h"
#include "tests/support/surface_pixels.h"

using family::GameState;
using family::OverlayPayload;
using namespace test_support;

namespace {

std::vector<std::string> block_texts(const OverlayPayload& payload) {
    std::vector<std::string> texts;
    for (const auto& block : payload.contentBlocks) texts.push_back(block.text);
    return texts;
}

class SiblingOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<family::ChoiceGame>(
            browser_config(quiz_config(logs.path(), 1280, 800)), colour_quiz::game_content());
        window = std::make_unique<family::GameWindow>(*game, false);
        overlay = family::apply_web_dom_overlay(*game, window->renderer(), &page);
    }
    void TearDown() override {
        overlay.reset();
        window.reset();
        game.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // One browser frame: events, the overlay's update, its draw; the payload sent.
    OverlayPayload frame() {
        family::handle_sdl_events(*game, *window, &page);
        overlay->update();
        overlay->draw();
        return overlay->build_payload();
    }
    OverlayPayload act(const std::string& action) {
        page.actions.push_back(action);
        return frame();
    }
    void answer_and_wait(bool right) {
        if (game->study_phase()) game->press();
        const int correct = game->current_trial().correct_index;
        game->answer(right ? correct : (correct + 1) % 4);
        while (game->state() == GameState::FEEDBACK) overlay->update();
    }
    bool canvas_shows(core::Rect area, core::Color colour) {
        return contains_color(window->screen(), area, colour);
    }

    QuizPictures pictures;
    TempDir logs;
    FakePage page;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::GameWindow> window;
    std::unique_ptr<family::WebDomOverlay> overlay;
};

TEST_F(SiblingOverlayTest, AStudyScreenSendsItsTextsAndTheCanvasShowsItsPicture) {
    OverlayPayload p = act("start");
    ASSERT_TRUE(game->level_study_active());
    EXPECT_TRUE(p.hudVisible);
    EXPECT_FALSE(p.modalVisible);
    EXPECT_EQ(p.leftLines, std::vector<std::string>{"단계 1"});
    EXPECT_EQ(p.centerLine, "천천히 살펴보세요.");
    EXPECT_EQ(p.rightLines, std::vector<std::string>{"1 / 4"});
    EXPECT_EQ(block_texts(p), (std::vector<std::string>{"오늘 배울 색깔", "이 색은 빨강입니다",
                                                        "화면을 누르면 넘어갑니다."}));
    EXPECT_EQ(page.sent.back(), family::encode_payload(p));
    const core::Rect whole{0, 0, 1280, 800};
    EXPECT_TRUE(canvas_shows(whole, test_support::picture_colour("red.png")));
    EXPECT_FALSE(canvas_shows(whole, test_support::picture_colour("green.png")));

    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    p = frame();
    EXPECT_EQ(p.rightLines, std::vector<std::string>{"3 / 4"});
    EXPECT_EQ(block_texts(p)[1], "이 색은 초록입니다");
    EXPECT_TRUE(canvas_shows(whole, test_support::picture_colour("green.png")));
    EXPECT_FALSE(canvas_shows(whole, test_support::picture_colour("red.png")));
}

TEST_F(SiblingOverlayTest, APictureQuestionSendsTheAnswersButNoPromptOverThePicture) {
    act("start");
    for (int i = 0; i < 4; ++i) push_key(SDLK_SPACE);
    const OverlayPayload p = frame();
    ASSERT_FALSE(game->level_study_active());
    ASSERT_EQ(game->current_trial().image, "red.png");
    EXPECT_EQ(p.leftLines, (std::vector<std::string>{"단계 1", "문제 1 / 4"}));
    EXPECT_EQ(p.centerLine, "알맞은 답을 고르세요.");
    EXPECT_EQ(block_texts(p), (std::vector<std::string>{"빨강", "노랑", "초록", "파랑"}));
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& block = p.contentBlocks[i];
        EXPECT_EQ((core::Rect{block.x, block.y, block.w, block.h}), game->option_rects()[i]);
    }
    EXPECT_TRUE(canvas_shows(game->board_rect(), test_support::picture_colour("red.png")));

    // A right answer's toast with the sibling's text, then the next picture.
    game->answer(0);
    EXPECT_EQ(frame().toastText, "잘하셨습니다!");
    while (game->state() == GameState::FEEDBACK) overlay->update();
    frame();
    EXPECT_EQ(game->current_trial().image, "green.png");
    EXPECT_TRUE(canvas_shows(game->board_rect(), test_support::picture_colour("green.png")));
    EXPECT_FALSE(canvas_shows(game->board_rect(), test_support::picture_colour("red.png")));
}

TEST_F(SiblingOverlayTest, SummariesAndTheGuideAreModalsWithTheGamesTexts) {
    act("start");
    while (game->level_study_active()) game->press();
    for (int q = 0; q < 4; ++q) answer_and_wait(q != 2);
    OverlayPayload p = frame();
    ASSERT_EQ(game->state(), GameState::LEVEL_COMPLETE);
    EXPECT_TRUE(p.modalVisible);
    EXPECT_TRUE(p.contentBlocks.empty());
    EXPECT_EQ(p.modal.modalKicker, "ROUND CLEAR");
    EXPECT_EQ(p.modal.modalTitle, "한 단계를 마쳤습니다");
    EXPECT_EQ(p.modal.modalBody, "다음 단계 버튼으로 이어서 할 수 있습니다.");
    EXPECT_EQ(p.modal.modalLines, std::vector<std::string>{"이 단계 점수 3 / 4"});
    EXPECT_EQ(p.modal.primaryAction, "next");
    EXPECT_EQ(p.modal.primaryLabel, "다음 단계");
    EXPECT_EQ(p.modal.secondaryAction, "menu");
    EXPECT_EQ(p.modal.secondaryLabel, "처음으로");

    // Level 3's questions open with their hint, sent as a text block.
    act("next");
    for (int q = 0; q < 4; ++q) answer_and_wait(true);
    p = act("next");
    ASSERT_TRUE(game->study_phase());
    EXPECT_EQ(p.centerLine, "천천히 살펴보세요.");
    const auto texts = block_texts(p);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "가을에 빨갛게 익습니다"), texts.end());

    for (int q = 0; q < 4; ++q) answer_and_wait(true);
    p = frame();
    ASSERT_EQ(game->state(), GameState::GAME_COMPLETE);
    EXPECT_EQ(p.modal.modalKicker, "COMPLETE");
    EXPECT_EQ(p.modal.modalTitle, "모두 마쳤습니다");
    EXPECT_EQ(p.modal.modalBody, "처음으로 돌아가면 다시 할 수 있습니다.");
    EXPECT_EQ(p.modal.modalLines, std::vector<std::string>{"모든 단계 점수 11 / 12"});
    EXPECT_EQ(p.modal.primaryLabel, "처음으로");
    EXPECT_EQ(p.modal.secondaryAction, "");

    p = act("menu");
    EXPECT_TRUE(p.menuVisible);
    push_key(SDLK_i);
    p = frame();
    EXPECT_EQ(p.modal.modalKicker, "GUIDE");
    EXPECT_EQ(p.modal.modalTitle, "색깔 찾기 안내");
    EXPECT_EQ(p.modal.modalBody, "처음으로 버튼이나 Esc 키로 돌아갑니다.");
    const auto rows = read_rows(logs.path() / COLOUR_QUIZ_LOG);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(split_fields(rows[1])[1], "completed");
    EXPECT_EQ(split_fields(rows[1])[7], "11");
}

}  // namespace

namespace {

// The question who is playing reaches the page as the state object's chooser, whose actions
// choose a player, turn the pages of names and go back; nothing else in the state changes.
TEST_F(SiblingOverlayTest, TheQuestionWhoIsPlayingIsThePagesChooserAndItsActionsAnswerIt) {
    std::vector<family::Player> players;
    for (int k = 1; k <= 50; ++k) {
        players.push_back({"p" + std::string(k < 10 ? "000" : "00") + std::to_string(k),
                           "이름 " + std::to_string(k), false});
    }
    game->set_players(players);
    OverlayPayload p = frame();
    EXPECT_FALSE(p.chooser.has_value());
    EXPECT_EQ(page.sent.back().find("chooser"), std::string::npos);

    p = act("start");
    ASSERT_TRUE(p.chooser.has_value());
    ASSERT_EQ(game->state(), GameState::CHOOSE_PLAYER);
    EXPECT_TRUE(p.blockPointer);
    EXPECT_FALSE(p.menuVisible);
    EXPECT_FALSE(p.hudVisible);
    EXPECT_EQ(p.chooser->heading, "누가 하시나요?");
    EXPECT_FALSE(p.chooser->pageLine.empty());
    const std::size_t per_page = p.chooser->names.size();
    ASSERT_GT(per_page, 1u);
    ASSERT_LT(per_page, players.size());
    for (std::size_t k = 0; k < per_page; ++k) {
        EXPECT_EQ(p.chooser->names[k].label, players[k].name);
        EXPECT_EQ(p.chooser->names[k].action, "choose:" + std::to_string(k));
    }
    const auto actions = [](const family::ChooserPayload& chooser) {
        std::vector<std::string> list;
        for (const auto& button : chooser.buttons) list.push_back(button.action);
        return list;
    };
    EXPECT_EQ(actions(*p.chooser), (std::vector<std::string>{"chooser-back", "chooser-next"}));
    EXPECT_EQ(p.chooser->focus, 0);

    // The next page: its names, and "이전" too.
    p = act("chooser-next");
    ASSERT_TRUE(p.chooser.has_value());
    EXPECT_EQ(p.chooser->names[0].label, players[per_page].name);
    EXPECT_EQ(p.chooser->names[0].action, "choose:" + std::to_string(per_page));
    EXPECT_EQ(actions(*p.chooser).front(), "chooser-previous");
    p = act("chooser-previous");
    EXPECT_EQ(p.chooser->names[0].label, players[0].name);

    // Actions that name nobody change nothing.
    for (const char* action : {"choose:50", "choose:", "choose:-1", "choose:1x", "start", "menu"}) {
        p = act(action);
        EXPECT_EQ(game->state(), GameState::CHOOSE_PLAYER) << action;
        EXPECT_FALSE(game->player().has_value()) << action;
    }

    p = act("chooser-back");
    EXPECT_EQ(game->state(), GameState::MENU);
    EXPECT_FALSE(p.chooser.has_value());
    EXPECT_TRUE(p.menuVisible);

    act("start");
    p = act("choose:1");
    ASSERT_TRUE(game->player().has_value());
    EXPECT_EQ(game->player()->id, "p0002");
    EXPECT_FALSE(p.chooser.has_value());
    EXPECT_TRUE(p.hudVisible);
}

}  // namespace
