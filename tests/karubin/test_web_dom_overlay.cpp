// The overlay adapter on the real proverb game in its browser settings under SDL's dummy driver:
// the state object of every state, the page's actions in every state, and what reaches the page
// frame by frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "family/drawing/focus_ring.h"
#include "family/hosts/game_window.h"
#include "family/hosts/sdl_input.h"
#include "family/overlay/overlay_json.h"
#include "family/overlay/web_dom_overlay.h"
#include "karubin/content.h"
#include "karubin/language.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fake_page.h"
#include "tests/support/recording_voice.h"
#include "tests/support/surface_pixels.h"

namespace {

using family::GameState;
using family::OverlayPayload;
using test_support::FakePage;

// The game, its window and the overlay are real and only the page is a fake, so a test plays
// through keys and page actions and then reads what the page was sent. The overlay depends on the
// window's renderer and on the game, and the window on the game, which fixes the order in which
// they are built and released. A test moves on either with frame(), which handles events, updates
// and draws, or with a bare overlay->update(), which advances the game without looking at the
// event queue.
class WebOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    // Dependents go first: the overlay was built on the game and the window's renderer, the window
    // on the game. The flush at the end drops keys that were pushed but not handled, which the
    // next test would otherwise receive, since SDL's event queue is shared by the whole process.
    void TearDown() override {
        overlay.reset();
        window.reset();
        game.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // A fresh game, window and overlay with a fresh page and log.
    void open() {
        // Releasing comes before the new log directory replaces the old one, so a game is gone
        // before the directory it logs to. On the first call the pointers are still empty and
        // resetting them does nothing.
        TearDown();
        // The page is assigned in place, so its address stays the same and the pointer handed to
        // the overlay below refers to this member.
        page = FakePage();
        logs = std::make_unique<test_support::TempDir>();
        // The browser build's fixed screen, whatever the dummy display's size.
        game = std::make_unique<family::ChoiceGame>(
            test_support::test_config(logs->path(), 1440, 900, true), karubin::game_content());
        window = std::make_unique<family::GameWindow>(*game, false);
        overlay = family::apply_web_dom_overlay(*game, window->renderer(), &page);
    }

    // One browser frame without the tick: events, the overlay's update, its draw.
    void frame() {
        // Events come before the overlay's update, so when a key and a page action arrive in the
        // same frame the key takes effect first and the action meets the state the key left
        // behind.
        family::handle_sdl_events(*game, *window, &page);
        overlay->update();
        overlay->draw();
    }
    // The key is only queued here; it takes effect in the next frame(), not in a bare
    // overlay->update().
    void press_key(SDL_Keycode key) { test_support::push_key(key); }
    // A complete round trip of a page button: the action is queued on the page, and the frame
    // fetches it, acts on it or drops it, and draws the result.
    void act(const std::string& action) {
        page.actions.push_back(action);
        frame();
    }
    int correct_index() const { return game->current_trial().correct_index; }
    // Answers the current question and lets the feedback run out.
    void answer(bool right) {
        const int count = static_cast<int>(game->option_rects().size());
        // A wrong answer is the option after the correct one, wrapping at the end: with four
        // options and the correct one at index 3, (3 + 1) % 4 picks index 0. The loop below then
        // relies on update() alone to count the feedback down and move on.
        game->answer(right ? correct_index() : (correct_index() + 1) % count);
        while (game->state() == GameState::FEEDBACK) overlay->update();
    }
    // The right answers come first and the wrong ones last. With five questions, play_level(4)
    // answers questions 0 to 3 correctly and question 4 wrongly. The game has to be at the first
    // question of a level.
    void play_level(int right_answers) {
        for (int q = 0; q < karubin::TRIALS_PER_LEVEL; ++q) answer(q < right_answers);
    }
    // All twenty levels, every answer right, through the page's "next" button.
    void play_whole_game() {
        for (int level = 0; level < karubin::TOTAL_LEVELS; ++level) {
            play_level(5);
            // The last level ends in GAME_COMPLETE instead of LEVEL_COMPLETE, so "next" is sent
            // after the first nineteen levels and not after the twentieth.
            if (game->state() == GameState::LEVEL_COMPLETE) act("next");
        }
    }
    // Reaches the target by the same keys and buttons a player has, starting from the menu. A test
    // that has already left the menu must return to it before calling this again.
    void enter(GameState target) {
        switch (target) {
            case GameState::MENU:
                break;
            case GameState::PLAYING:
                act("start");
                break;
            case GameState::FEEDBACK:
                act("start");
                // The feedback lasts 60 updates and the frame at the end of this function uses
                // one, so the state is still FEEDBACK when it is checked.
                game->answer(correct_index());
                break;
            case GameState::LEVEL_COMPLETE:
                act("start");
                play_level(5);
                break;
            case GameState::GAME_COMPLETE:
                act("start");
                play_whole_game();
                break;
            case GameState::LICENSE:
                press_key(SDLK_i);
                break;
            case GameState::CHOOSE_PLAYER:
                game->set_players({{"p0001", "김영희", false}, {"p0002", "박민수", false}});
                act("start");
                break;
        }
        frame();
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with the wrong state and may report further failures.
        ASSERT_EQ(game->state(), target);
    }
    // Built anew from the game's present state, not taken from what was sent. The text the page
    // really received is in page.sent, so tests that care about delivery check that as well.
    OverlayPayload last_payload() const { return overlay->build_payload(); }
    // Reads the file again on every call, so rows written since the last call are included. A file
    // that is absent or empty gives no rows, and the header is removed only if there is one.
    std::vector<std::string> log_rows() const {
        std::vector<std::string> rows;
        std::ifstream in(game->session_logger().log_file_path());
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        if (!rows.empty()) rows.erase(rows.begin());  // the header
        return rows;
    }

    // Members are destroyed from the last to the first, so this declaration order gives the same
    // release order as TearDown. The overlay must stay after the window, and the window after the
    // game.
    FakePage page;
    std::unique_ptr<test_support::TempDir> logs;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::GameWindow> window;
    std::unique_ptr<family::WebDomOverlay> overlay;
};

TEST_F(WebOverlayTest, MenuStateObject) {
    frame();
    ASSERT_EQ(page.sent.size(), 1u);
    // Comparing the whole text also fixes the order of the keys and shows that no optional key,
    // such as a resume or listen label, is present with default settings.
    EXPECT_EQ(page.sent[0],
              R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, )"
              R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
              R"("contentBlocks": [], "toastText": "", "modalKicker": "", "modalTitle": "", )"
              R"("modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", )"
              R"("secondaryAction": "", "secondaryLabel": ""})");
    frame();
    EXPECT_EQ(page.sent.size(), 1u) << "an unchanged menu is not sent again";
}

TEST_F(WebOverlayTest, PlayingStateObjectCarriesTheHudAndTheTextsOverTheirBoxes) {
    enter(GameState::PLAYING);
    const OverlayPayload p = last_payload();
    EXPECT_FALSE(p.menuVisible);
    EXPECT_TRUE(p.hudVisible);
    EXPECT_FALSE(p.modalVisible);
    EXPECT_FALSE(p.blockPointer);
    EXPECT_EQ(p.leftLines, (std::vector<std::string>{"단계 1", "문항 1 / 5"}));
    EXPECT_EQ(p.rightLines, (std::vector<std::string>{"점수 0"}));
    EXPECT_EQ(p.centerLine, "속담의 속뜻을 골라 주세요.");
    EXPECT_EQ(p.toastText, "");
    EXPECT_EQ(p.modal.modalTitle, "");
    EXPECT_TRUE(p.modal.modalLines.empty());

    const family::Trial& trial = game->current_trial();
    // The prompt comes first, followed by the options in the trial's own order, so option i is
    // found at block 1 + i.
    ASSERT_EQ(p.contentBlocks.size(), 1 + trial.options.size());
    const family::ContentBlock& prompt = p.contentBlocks[0];
    // The text must lie exactly over the box the canvas draws, so the block is compared with the
    // game's own rectangle. The extra parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ((core::Rect{prompt.x, prompt.y, prompt.w, prompt.h}), game->prompt_rect());
    EXPECT_EQ(prompt.text, trial.prompt);
    EXPECT_EQ(prompt.fontWeight, 800);
    EXPECT_EQ(prompt.color, "#30323e");
    EXPECT_EQ(prompt.paddingX, 16);
    EXPECT_EQ(prompt.paddingY, 10);
    EXPECT_EQ(prompt.lineHeight, 1.25);
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
        const family::ContentBlock& b = p.contentBlocks[1 + i];
        EXPECT_EQ((core::Rect{b.x, b.y, b.w, b.h}), game->option_rects()[i]);
        EXPECT_EQ(b.text, trial.options[i]);
        EXPECT_EQ(b.fontSize, 49);
        EXPECT_EQ(b.paddingX, 14);
        EXPECT_EQ(b.paddingY, 8);
        EXPECT_EQ(b.lineHeight, 1.15);
    }
    // Ties the two views together: the payload examined above encodes to exactly the text the page
    // was last sent.
    EXPECT_EQ(page.sent.back(), family::encode_payload(p));
}

TEST_F(WebOverlayTest, FeedbackToastIsSentOnceAndItsEndOnceWithTheNextQuestion) {
    enter(GameState::PLAYING);
    // Counting from here leaves out whatever was sent on the way into play, so only the messages
    // caused by this answer are measured.
    const std::size_t before = page.sent.size();
    game->answer(correct_index());
    int frames = 0;
    while (game->state() == GameState::FEEDBACK) {
        frame();
        ++frames;
        // The sixtieth frame already ends the feedback and shows the next question, so the toast
        // is checked in the first 59 frames only.
        if (game->state() == GameState::FEEDBACK) {
            const OverlayPayload p = last_payload();
            EXPECT_EQ(p.toastText, game->feedback_text());
            EXPECT_TRUE(p.hudVisible);
            EXPECT_EQ(p.contentBlocks.size(), 5u);
        }
    }
    EXPECT_EQ(frames, 60);
    // The game keeps its feedback text after the feedback is over, yet the toast is empty below.
    // The toast therefore follows the state and not merely whether a text exists.
    EXPECT_FALSE(game->feedback_text().empty());
    // Sixty frames give two messages, one when the toast appears and one when the next question
    // replaces it. The frames between them have an unchanged payload and send nothing.
    ASSERT_EQ(page.sent.size(), before + 2);
    std::string toast_member = R"("toastText": )";
    // The Korean text is escaped by the encoder's own function, because the raw text would not be
    // found in the escaped message.
    family::append_json_string(toast_member, game->feedback_text());
    EXPECT_NE(page.sent[before].find(toast_member), std::string::npos) << page.sent[before];
    EXPECT_EQ(page.sent[before + 1].find(toast_member), std::string::npos);
    const OverlayPayload next = last_payload();
    EXPECT_EQ(next.toastText, "");
    EXPECT_EQ(next.leftLines[1], "문항 2 / 5");
    EXPECT_EQ(next.rightLines[0], "점수 1");
}

TEST_F(WebOverlayTest, LevelCompleteAfterFourOfFiveSendsTheDocumentedText) {
    act("start");
    play_level(4);
    frame();
    ASSERT_EQ(game->state(), GameState::LEVEL_COMPLETE);
    EXPECT_EQ(page.sent.back(),
              R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, )"
              R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
              R"("contentBlocks": [], "toastText": "", "modalKicker": "ROUND CLEAR", )"
              R"("modalTitle": "\ub2e8\uacc4\ub97c \ub9c8\ucce4\uc2b5\ub2c8\ub2e4", )"
              R"("modalBody": "\ub2e4\uc74c \ub2e8\uacc4 \ubc84\ud2bc\uc774\ub098 )"
              R"(\uc2a4\ud398\uc774\uc2a4\ubc14\ub85c \uacc4\uc18d \uc9c4\ud589\ud560 \uc218 )"
              R"(\uc788\uc2b5\ub2c8\ub2e4.", "modalLines": ["\uc774\ubc88 \ub2e8\uacc4 )"
              R"(\uc810\uc218 4 / 5"], "primaryAction": "next", "primaryLabel": )"
              R"("\ub2e4\uc74c \ub2e8\uacc4", "secondaryAction": "menu", "secondaryLabel": )"
              R"("\uba54\uc778\uc73c\ub85c"})");
}

TEST_F(WebOverlayTest, GameCompleteAndGuideModals) {
    enter(GameState::GAME_COMPLETE);
    OverlayPayload p = last_payload();
    EXPECT_TRUE(p.modalVisible);
    EXPECT_TRUE(p.blockPointer);
    EXPECT_FALSE(p.hudVisible);
    EXPECT_EQ(p.modal.modalKicker, "COMPLETE");
    EXPECT_EQ(p.modal.modalTitle, "모든 단계를 마쳤습니다");
    EXPECT_EQ(p.modal.modalBody, "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.");
    // Twenty levels of five questions, all answered correctly, make 100 out of 100.
    EXPECT_EQ(p.modal.modalLines, (std::vector<std::string>{"전체 점수 100 / 100"}));
    EXPECT_EQ(p.modal.primaryAction, "menu");
    EXPECT_EQ(p.modal.primaryLabel, "메인으로");
    EXPECT_EQ(p.modal.secondaryAction, "");
    EXPECT_EQ(p.modal.secondaryLabel, "");
    EXPECT_TRUE(p.leftLines.empty());
    EXPECT_TRUE(p.contentBlocks.empty());

    // The guide is opened by a key from the menu, so the finished game has to be left first.
    act("menu");
    enter(GameState::LICENSE);
    p = last_payload();
    EXPECT_TRUE(p.modalVisible);
    EXPECT_TRUE(p.blockPointer);
    EXPECT_FALSE(p.menuVisible);
    EXPECT_EQ(p.modal.modalKicker, "GUIDE");
    EXPECT_EQ(p.modal.modalTitle, "게임 안내");
    EXPECT_EQ(p.modal.modalBody, "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.");
    EXPECT_TRUE(p.modal.modalLines.empty());
    EXPECT_EQ(p.modal.primaryAction, "menu");
    EXPECT_EQ(p.modal.secondaryAction, "");
}

TEST(OverlayPayload, BlocksAndToastBelongToQuestionScreensOnly) {
    family::FrameDescription menu;
    // A message and a text block are supplied although the description is that of a menu. Both
    // must be dropped, as happens when a player leaves during a feedback whose message has not yet
    // run out.
    menu.moving.message = family::Message{"stale", {}, {}, {}};
    const std::vector<family::ContentBlock> blocks = {
        family::ContentBlock{0, 0, 1, 1, "t", 1, 800, "#000000", 0, 0, 1.0, {}, {}}};
    const OverlayPayload payload = family::build_overlay_payload(menu, blocks);
    EXPECT_TRUE(payload.menuVisible);
    EXPECT_EQ(payload.toastText, "");
    EXPECT_TRUE(payload.contentBlocks.empty());
}

// The carer's settings add keys only when they apply: the resume button's label and the clearer
// style; the stop button's label is a text over its box, and its question is the page's dialog.
TEST_F(WebOverlayTest, PlaySettingsReachThePageInKeysOfTheirOwnAndItsActions) {
    family::CarerSettings settings;
    settings.resume = true;
    settings.stop_button = true;
    settings.clear_colours = true;
    game->apply_settings(settings);
    frame();
    EXPECT_EQ(page.sent.back().find(R"("resumeLabel")"), std::string::npos) << "no answer yet";
    EXPECT_TRUE(page.sent.back().ends_with(R"("secondaryLabel": "", "clearColours": true})"));
    act("start");
    // Finishing level 1 is what creates a place to resume, so the label seen after returning to
    // the menu names level 2.
    play_level(5);
    act("menu");
    EXPECT_EQ(last_payload().resumeLabel, "이어서 하기 (단계 2)");
    // After today's keys, in this order.
    EXPECT_NE(page.sent.back().find(R"("secondaryLabel": "", "resumeLabel": ")"),
              std::string::npos);
    // The expected text contains a closing parenthesis followed by a quote, which would end an
    // ordinary raw string early; the json delimiter prevents that.
    EXPECT_TRUE(page.sent.back().ends_with(R"json(2)", "clearColours": true})json"));

    // R and the page's button go on at level 2.
    for (const bool by_key : {true, false}) {
        by_key ? press_key(SDLK_r) : page.actions.push_back("resume");
        frame();
        ASSERT_EQ(game->state(), GameState::PLAYING);
        EXPECT_EQ(game->level_info().level, 2);
        const OverlayPayload p = last_payload();
        EXPECT_EQ(p.stopLabel, "그만하기");
        EXPECT_EQ(p.contentBlocks.size(), 5u) << "the prompt and the answers only";
        EXPECT_FALSE(p.resumeLabel);
        EXPECT_FALSE(p.topBarFocus);
        // The arrows reach the stop button from the answers; the page is told, so that its own
        // button shows the ring the canvas's would, under the page's top bar.
        for (int i = 0; i < 3; ++i) press_key(SDLK_UP);
        frame();
        EXPECT_EQ(last_payload().topBarFocus, "stop");
        // Nor does the canvas draw its ring there, where only a sliver of it would show below
        // the page's top bar.
        const SDL_Surface* canvas = window->renderer().screen();
        const auto stop = game->stop_button_rect();
        ASSERT_TRUE(stop);
        // The corner pixel serves as the background colour to compare with. An empty result means
        // nothing was drawn within the rectangle the focus ring would take.
        EXPECT_FALSE(test_support::ink_box(canvas, test_support::pixel(canvas, 0, 0),
                                           family::focus_ring_rect(*stop)));
        EXPECT_TRUE(page.sent.back().ends_with(R"("clearColours": true, "topBarFocus": "stop"})"));
        press_key(SDLK_DOWN);
        frame();
        EXPECT_FALSE(last_payload().topBarFocus);
        // The page's stop button asks (a click on the canvas's would too); its dialog's two
        // buttons answer.
        act("ask-stop");
        ASSERT_TRUE(last_payload().modalVisible);
        EXPECT_EQ(last_payload().modal, family::stop_modal(game->texts()));
        act("continue");
        EXPECT_FALSE(last_payload().modalVisible);
        // The question is a dialog laid over the running game: while it is open and after
        // "continue" the state remains PLAYING.
        EXPECT_EQ(game->state(), GameState::PLAYING);
        // Asked by the game this time instead of the page, to show that the page's "stop" answers
        // the question whoever raised it.
        game->ask_to_stop();
        act("stop");
        ASSERT_EQ(game->state(), GameState::MENU);
        EXPECT_TRUE(log_rows().back().starts_with(game->config().session_name + ",stopped,"));
    }
    // Off again: today's keys, nothing more.
    game->apply_settings({});
    frame();
    EXPECT_TRUE(page.sent.back().ends_with(R"("secondaryLabel": ""})"));
}

// Every action in every state, each on a fresh game: what the state becomes and whether the
// page is asked to give the canvas its focus back (only after an action was acted on). The
// action "" stands for values the page uses for "no action" and names it does not have.
class ActionTest : public WebOverlayTest,
                   public ::testing::WithParamInterface<std::tuple<GameState, std::string>> {};

TEST_P(ActionTest, IsActedOnOnlyInItsStates) {
    const auto& [from, name] = GetParam();
    enter(from);
    const int level_before = game->level_info().level;
    // Getting into the state may itself have used page buttons that returned the focus, so only
    // the difference from this count is meaningful.
    const int focus_before = page.focus_calls;
    if (name.empty()) {
        // Names must match exactly: capitals and a leading space are refused, as are numbers, an
        // overlong name and the various empty values.
        const std::vector<core::PageValue> ignored = {std::string("bogus"),
                                                      std::string("START"),
                                                      std::string(" menu"),
                                                      5.0,
                                                      std::string(10000, 'n'),
                                                      std::string(),
                                                      false,
                                                      0.0,
                                                      std::monostate{}};
        for (const core::PageValue& value : ignored) {
            page.actions.push_back(value);
            // One update per value. In FEEDBACK these nine, with the one spent on entering, make
            // ten of the sixty, so the state cannot change by running out of time.
            overlay->update();
            EXPECT_EQ(game->state(), from) << value.index();
        }
        EXPECT_EQ(page.focus_calls, focus_before);
        EXPECT_TRUE(page.actions.empty()) << "each dropped action is still fetched";
        return;
    }
    page.actions.push_back(name);
    overlay->update();
    // No change is the rule and the lines below list the exceptions. Of the 18 pairs of a state
    // and a named action, five change the state: "start" in one state, "next" in one and "menu" in
    // three.
    GameState expected = from;
    if (name == "start" && from == GameState::MENU) expected = GameState::PLAYING;
    if (name == "next" && from == GameState::LEVEL_COMPLETE) expected = GameState::PLAYING;
    if (name == "menu" && (from == GameState::LEVEL_COMPLETE || from == GameState::GAME_COMPLETE ||
                           from == GameState::LICENSE)) {
        expected = GameState::MENU;
    }
    EXPECT_EQ(game->state(), expected);
    EXPECT_EQ(page.focus_calls - focus_before, expected != from ? 1 : 0);
    if (name == "next" && expected != from) {
        // The summary still reports the level just finished, so the level rises only when "next"
        // is acted on.
        EXPECT_EQ(game->level_info().level, level_before + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStateAndAction, ActionTest,
    ::testing::Combine(::testing::Values(GameState::MENU, GameState::PLAYING, GameState::FEEDBACK,
                                         GameState::LEVEL_COMPLETE, GameState::GAME_COMPLETE,
                                         GameState::LICENSE),
                       ::testing::Values("start", "next", "menu", "")),
    [](const auto& info) {
        // GoogleTest needs names that are unique and made of letters, digits and underscores, so
        // the empty action is given a word of its own.
        const std::string action = std::get<1>(info.param);
        return std::string(family::state_name(std::get<0>(info.param))) + "_" +
               (action.empty() ? std::string("unknown") : action);
    });

TEST_F(WebOverlayTest, StartResetsTheRunningTotalsAfterAFinishedGame) {
    enter(GameState::GAME_COMPLETE);
    act("menu");
    act("start");
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->total_score(), 0);
    EXPECT_EQ(game->total_trials(), 0);
    EXPECT_EQ(game->level_info().level, 1);
    // Left by Escape during a feedback: the message is still counting down in the menu, and
    // the page's start clears it.
    game->answer(correct_index());
    press_key(SDLK_ESCAPE);
    frame();
    ASSERT_EQ(game->state(), GameState::MENU);
    ASSERT_EQ(game->feedback_text(), "맞았습니다.");
    ASSERT_GT(game->feedback_timer(), 0);
    act("start");
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->feedback_text(), "");
    EXPECT_EQ(game->feedback_timer(), 0);
    EXPECT_EQ(game->total_score(), 0);
    EXPECT_EQ(game->total_trials(), 0);
    // The answer given before Escape must not linger in the totals: one new correct answer gives 1
    // and 1, not 2 and 2.
    answer(true);
    EXPECT_EQ(game->total_score(), 1);
    EXPECT_EQ(game->total_trials(), 1);
}

TEST_F(WebOverlayTest, TheListenButtonReachesThePageOnlyWhileReadingIsOffered) {
    test_support::RecordingVoice voice(false);
    game->set_voice(&voice);
    family::CarerSettings settings;
    settings.read_aloud = family::ReadAloud::ON_REQUEST;
    game->apply_settings(settings);
    act("start");
    // No Korean voice (yet): the state object is as without the setting.
    EXPECT_FALSE(last_payload().listenLabel);
    EXPECT_EQ(page.sent.back().find("listenLabel"), std::string::npos);
    EXPECT_FALSE(overlay->handle_action("listen"));
    // The voice arrives: the next state object carries the button, after every other key.
    voice.set_korean(true);
    // The settings are not applied again; the label depends on whether the voice can speak Korean
    // at the time the payload is built.
    frame();
    EXPECT_EQ(last_payload().listenLabel, "듣기");
    EXPECT_TRUE(page.sent.back().ends_with(R"("listenLabel": "\ub4e3\uae30"})"));
    // The page's button and the L key read the question, prompt first.
    act("listen");
    press_key(SDLK_l);
    frame();
    const std::vector<std::string> spoken = voice.spoken();
    // One reading comes from the page's button and one from the key, and both must produce the
    // same text.
    ASSERT_EQ(spoken.size(), 2U);
    EXPECT_EQ(spoken[0], spoken[1]);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // reading begins with the prompt. Options are numbered from one, so index 3 is read as number
    // 4.
    EXPECT_EQ(spoken[0].rfind(game->current_trial().prompt, 0), 0U) << spoken[0];
    EXPECT_NE(spoken[0].find("4번, " + game->current_trial().options[3]), std::string::npos);
    // Back on the menu the key is gone again.
    press_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(game->state(), GameState::MENU);
    EXPECT_FALSE(last_payload().listenLabel);
    EXPECT_FALSE(overlay->handle_action("listen"));
}

TEST_F(WebOverlayTest, MenuFromLevelCompleteStopsTheSessionButNotFromGameComplete) {
    enter(GameState::LEVEL_COMPLETE);
    act("menu");
    ASSERT_EQ(game->state(), GameState::MENU);
    std::vector<std::string> rows = log_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("stopped"), std::string::npos) << rows[0];
    EXPECT_TRUE(game->summary_lines().empty());

    act("start");
    play_whole_game();
    ASSERT_EQ(game->state(), GameState::GAME_COMPLETE);
    act("menu");
    rows = log_rows();
    // Leaving a finished game adds no second row: the stopped session and the completed one make
    // two rows, not three.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].find("completed"), std::string::npos) << rows[1];
}

TEST_F(WebOverlayTest, KeyAndActionInOneFrameAdvanceOneLevel) {
    enter(GameState::LEVEL_COMPLETE);
    press_key(SDLK_SPACE);
    page.actions.push_back(std::string("next"));
    // The key has already started level 2 when "next" is fetched, and in PLAYING that action is
    // dropped. The focus count stays at the one from entering, which proves it was the key that
    // advanced the game.
    frame();
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ((game->level_info().level - 1), 1);
    EXPECT_TRUE(page.actions.empty());
    EXPECT_EQ(page.focus_calls, 1) << "only the start action was acted on";
}

TEST_F(WebOverlayTest, WithoutAPageBridgeTheGamePlaysOn) {
    page.bridge_installed = false;
    act("start");
    EXPECT_EQ(game->state(), GameState::MENU) << "no bridge, so no action";
    press_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_TRUE(page.sent.empty());
    page.bridge_installed = true;
    frame();
    // The game was already in play before the bridge returned. The state must still be sent now,
    // so a payload that could not be delivered may not count as one the page already has.
    EXPECT_EQ(page.sent.size(), 1u);
}

// The level summary's dialog with this game's texts, as the page receives it.
TEST(OverlayJson, LevelCompleteModalEncodesByteForByte) {
    OverlayPayload payload;
    payload.modalVisible = true;
    payload.blockPointer = true;
    payload.modal = family::level_complete_modal(karubin::engine_texts(), {"이번 단계 점수 4 / 5"});

    const std::string expected =
        R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, "blockPointer": true, )"
        R"("leftLines": [], "rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", )"
        R"("modalKicker": "ROUND CLEAR", "modalTitle": "\ub2e8\uacc4\ub97c \ub9c8\ucce4\uc2b5\ub2c8\ub2e4", )"
        R"("modalBody": "\ub2e4\uc74c \ub2e8\uacc4 \ubc84\ud2bc\uc774\ub098 \uc2a4\ud398\uc774\uc2a4\ubc14\ub85c )"
        R"(\uacc4\uc18d \uc9c4\ud589\ud560 \uc218 \uc788\uc2b5\ub2c8\ub2e4.", )"
        R"("modalLines": ["\uc774\ubc88 \ub2e8\uacc4 \uc810\uc218 4 / 5"], "primaryAction": "next", )"
        R"("primaryLabel": "\ub2e4\uc74c \ub2e8\uacc4", "secondaryAction": "menu", )"
        R"("secondaryLabel": "\uba54\uc778\uc73c\ub85c"})";
    const std::string text = family::encode_payload(payload);
    EXPECT_EQ(text, expected);
    // Once the texts are equal this pins the length of the expected literal as well, so an edit
    // that changes both sides alike but alters the size is still noticed.
    EXPECT_EQ(text.size(), 651u);
}

}  // namespace
