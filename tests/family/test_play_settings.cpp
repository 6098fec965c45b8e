// The carer's settings `resume`, `stop_button` and `clear_colours` in the engine, through the
// sibling game 색깔 찾기 (3 levels of 4 questions): the level reached read from the answer log's
// tail and kept up to date, going on there, which setting decides it when there are players, the
// stop button with its question, and the clearer palettes of both games.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "family/engine/board_layout.h"
#include "family/engine/clear_colours.h"
#include "family/engine/frame_description.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/hang_guard.h"
#include "tests/support/play_settings_checks.h"

using family::FocusDirection;
using family::GameState;
using namespace test_support;

namespace {

const char* const ANSWERS = "colour_quiz_answers.csv";
const std::string ANSWER_HEADER =
    "game,player,session_started_at,answered_at,level,question,kind,item,chosen,chosen_kind,"
    "correct,response_ms\r\n";

std::string answer_row(const std::string& game, int level, int question) {
    return game + ",,2026-12-17 09:00:00,2026-12-17 09:01:00," + std::to_string(level) + "," +
           std::to_string(question) + ",name,\"빨강, 진한\",1,correct,1,2300\r\n";
}

family::CarerSettings with(bool resume, bool stop_button, bool clear_colours = false) {
    family::CarerSettings settings;
    settings.resume = resume;
    settings.stop_button = stop_button;
    settings.clear_colours = clear_colours;
    return settings;
}

class PlaySettingsTest : public ::testing::Test {
protected:
    void write_answers(const std::string& text) {
        std::ofstream(logs.path() / ANSWERS, std::ios::binary) << text;
    }
    std::vector<std::string> session_rows() const {
        return read_rows(logs.path() / COLOUR_QUIZ_LOG);
    }
    // The status column of the session log's last row.
    std::string last_status() const {
        const auto rows = session_rows();
        return rows.size() < 2 ? std::string() : split_fields(rows.back()).at(1);
    }
    int correct() const { return game.current_trial().correct_index; }
    void pass_frames(int count) {
        for (int i = 0; i < count; ++i) game.frame_passed();
    }
    // From the menu to level 1's first question, past its four study screens.
    void start_to_first_question() {
        game.start_new_game();
        for (int i = 0; i < 4; ++i) game.press();
        ASSERT_FALSE(game.level_study_active());
    }
    core::Point centre(core::Rect rect) const { return {rect.centerx(), rect.centery()}; }

    TempDir logs;
    family::ChoiceGame game{quiz_config(logs.path()), colour_quiz::game_content()};
};

TEST_F(PlaySettingsTest, TheLevelReachedComesFromTheAnswerLogsLastWholeRowOfTheGame) {
    const auto other_games_rows = [](std::size_t at_least) {
        std::string rows;
        while (rows.size() < at_least) rows += answer_row("karubin", 7, 1);
        return rows;
    };
    struct Case {
        const char* what;
        std::optional<std::string> log;
        int offered;
    };
    const std::vector<Case> cases{
        {"no log", std::nullopt, 0},
        {"header only", ANSWER_HEADER, 0},
        {"within level 1", ANSWER_HEADER + answer_row("colour_quiz", 1, 2), 0},
        {"within level 2", ANSWER_HEADER + answer_row("colour_quiz", 2, 3), 2},
        {"level 1 finished", ANSWER_HEADER + answer_row("colour_quiz", 1, 4), 2},
        {"last level finished", ANSWER_HEADER + answer_row("colour_quiz", 3, 4), 3},
        {"past the last level", ANSWER_HEADER + answer_row("colour_quiz", 9, 1), 3},
        {"a torn last line",
         ANSWER_HEADER + answer_row("colour_quiz", 2, 1) + "colour_quiz,,2026-12-17 09:00:00,x,3,",
         2},
        {"other game's rows after",
         ANSWER_HEADER + answer_row("colour_quiz", 2, 2) + other_games_rows(32 * 1024), 2},
        // The end is read within a fixed number of bytes, whatever the file holds before it.
        {"the game's row further back than the end looked at",
         ANSWER_HEADER + answer_row("colour_quiz", 2, 2) +
             other_games_rows(family::ANSWER_TAIL_BUDGET + 1024),
         0},
        {"a row without a level",
         ANSWER_HEADER + answer_row("colour_quiz", 2, 2) +
             "colour_quiz,,a,b,,1,name,x,1,correct,1,5\r\n",
         2},
        {"a file of rows without a header", answer_row("colour_quiz", 3, 1), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.log) std::ofstream(dir.path() / ANSWERS, std::ios::binary) << *c.log;
        family::ChoiceGame fresh{quiz_config(dir.path()), colour_quiz::game_content()};
        EXPECT_EQ(fresh.resume_level(), 0);  // off by default
        fresh.apply_settings(with(true, false));
        EXPECT_EQ(fresh.resume_level(), c.offered);
        const auto frame = family::describe_frame(fresh);
        const auto& menu = std::get<family::MenuScreen>(frame.screen);
        EXPECT_EQ(menu.resume.has_value(), c.offered > 1);
        if (menu.resume) {
            EXPECT_EQ(menu.resume->label, "이어서 하기 (단계 " + std::to_string(c.offered) + ")");
        }
    }
}

TEST_F(PlaySettingsTest, TheEngineKeepsTheLevelReachedWhilePlaying) {
    game.apply_settings(with(true, false));
    ASSERT_EQ(game.resume_level(), 0);
    start_to_first_question();
    for (int i = 0; i < 3; ++i) {
        game.answer(correct());
        pass_frames(game.config().feedback_duration);
    }
    EXPECT_EQ(game.resume_level(), 0);  // level 1 not finished
    game.answer((correct() + 1) % 4);   // the last question, wrong: the level is finished
    EXPECT_EQ(game.resume_level(), 2);
    // A second engine on the same record offers the same.
    family::ChoiceGame next{quiz_config(logs.path()), colour_quiz::game_content()};
    next.apply_settings(with(true, false));
    EXPECT_EQ(next.resume_level(), 2);
}

TEST_F(PlaySettingsTest, GoingOnStartsANormalSessionAtTheLevelOfferedAndTheStartStaysAtOne) {
    write_answers(ANSWER_HEADER + answer_row("colour_quiz", 2, 4));
    game.apply_settings(with(true, false));
    ASSERT_EQ(game.resume_level(), 3);
    const core::Rect area = family::menu_resume_area(game.config());
    // Elsewhere on the menu a press starts at level 1, as always.
    game.press_at({area.centerx(), area.y - 40});
    EXPECT_EQ(game.level_info().level, 1);
    game.leave_game();
    // A click or tap on the line; resume_game() is what R and the page's button call.
    game.press_at(centre(area));
    ASSERT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.level_info().level, 3);
    EXPECT_EQ(game.total_score(), 0);
    if (game.study_phase()) game.press();
    game.answer(correct());
    const auto answers = read_rows(logs.path() / ANSWERS);
    EXPECT_EQ(split_fields(answers.back()).at(4), "3");
    game.leave_game();
    EXPECT_EQ(last_status(), "stopped");
    ASSERT_EQ(session_rows().size(), 3u);  // the header, the level-1 game and this one

    // Without the setting neither R nor the line starts at the level reached.
    game.apply_settings(with(false, false));
    game.resume_game();
    EXPECT_EQ(game.state(), GameState::MENU);
}

// An answer log that is a FIFO would hold the start up for ever if it were opened for reading:
// the engine starts, offers no level and says why once somebody listens.
TEST_F(PlaySettingsTest, AnAnswerLogThatIsNoFileNeverHoldsTheStartUp) {
    ASSERT_EQ(::mkfifo((logs.path() / ANSWERS).c_str(), 0600), 0);
    std::unique_ptr<family::ChoiceGame> fresh;
    ASSERT_TRUE(returns_within([&] {
        fresh = std::make_unique<family::ChoiceGame>(quiz_config(logs.path()),
                                                     colour_quiz::game_content());
        fresh->apply_settings(with(true, false));
    }));
    EXPECT_EQ(fresh->resume_level(), 0);
    EXPECT_FALSE(std::get<family::MenuScreen>(family::describe_frame(*fresh).screen).resume);
    // The line waits for the host's listener, which comes with the players.
    std::vector<std::string> said;
    fresh->set_players({}, [&said](const std::string& line) { said.push_back(line); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find((logs.path() / ANSWERS).string()), std::string::npos) << said[0];
    // The game plays all the same.
    fresh->start_new_game();
    EXPECT_EQ(fresh->state(), GameState::PLAYING);
}

// One setting decides whether a player goes on where they left off: their own settings file
// when they have one, else the device's. The menu offers to go on before anybody is chosen only
// when that setting is on for somebody, and the chosen player's level follows the same setting.
TEST(ResumeSettingTest, APlayersOwnFileDecidesBothTheOfferAndTheirLevel) {
    struct Case {
        const char* what;
        bool device;
        std::optional<bool> own_first;  // none: no settings file of their own
        std::optional<bool> own_second;
        bool offered;
        int first_level;  // the level each starts at when going on is chosen
        int second_level;
    };
    const std::vector<Case> cases{
        {"on for the device, off in both players' files", true, false, false, false, 1, 1},
        {"on for the device, off in one player's file", true, false, std::nullopt, true, 1, 3},
        {"off for the device, on in one player's file", false, true, std::nullopt, true, 3, 1},
        {"off for the device, on in both files", false, true, true, true, 3, 3},
        {"on for the device, no files", true, std::nullopt, std::nullopt, true, 3, 3},
        {"off for the device, no files", false, std::nullopt, std::nullopt, false, 1, 1},
    };
    const std::vector<family::Player> players{{"p0001", "영희", false}, {"p0002", "민수", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir logs;
        const std::optional<bool> own[] = {c.own_first, c.own_second};
        for (std::size_t i = 0; i < players.size(); ++i) {
            const auto folder = logs.path() / players[i].id;
            std::filesystem::create_directories(folder);
            // Both reached level 3 last time.
            std::ofstream(folder / ANSWERS, std::ios::binary)
                << ANSWER_HEADER << answer_row("colour_quiz", 2, 4);
            if (own[i]) {
                std::ofstream(folder / "settings.ini")
                    << "resume = " << (*own[i] ? "on" : "off") << "\n";
            }
        }
        family::ChoiceGame game{quiz_config(logs.path()), colour_quiz::game_content()};
        game.apply_settings(with(c.device, false));
        game.set_players(players);
        EXPECT_EQ(game.resume_offered_to_choose(), c.offered);
        const auto frame = family::describe_frame(game);
        EXPECT_EQ(std::get<family::MenuScreen>(frame.screen).resume.has_value(), c.offered);
        if (!c.offered) continue;
        const int levels[] = {c.first_level, c.second_level};
        for (int i = 0; i < 2; ++i) {
            game.resume_game();
            ASSERT_EQ(game.state(), GameState::CHOOSE_PLAYER);
            game.choose_player(i);
            EXPECT_EQ(game.level_info().level, levels[i])
                << players[static_cast<std::size_t>(i)].name;
            game.leave_game();
        }
    }
    // A carer's save of a player's own file changes the offer from then on.
    TempDir logs;
    family::ChoiceGame game{quiz_config(logs.path()), colour_quiz::game_content()};
    game.set_players(players);
    EXPECT_FALSE(game.resume_offered_to_choose());
    std::filesystem::create_directories(logs.path() / "p0002");
    std::ofstream(logs.path() / "p0002" / "settings.ini") << "resume = on\n";
    game.player_settings_changed("p0002");
    EXPECT_TRUE(game.resume_offered_to_choose());
}

// How the stop question is answered, by each input.
enum class Input { KEYS, CLICK, PAGE };

struct StopCase {
    Input input;
    bool stop;
};

class StopQuestionTest : public PlaySettingsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopQuestionTest, StopsAsEscapeDoesOrGoesOnWhereTheGameWas) {
    const StopCase c = GetParam();
    game.apply_settings(with(false, true));
    start_to_first_question();
    game.answer(correct());
    pass_frames(10);
    const int timer = game.feedback_timer();
    const std::size_t rows_before = session_rows().size();
    const auto stop = game.stop_button_rect();
    ASSERT_TRUE(stop);
    // Asked by the keys (up from the answers, then a press) or by a click or tap.
    if (c.input == Input::KEYS) {
        pass_frames(timer);
        game.move_focus(FocusDirection::DOWN);
        ASSERT_FALSE(game.stop_focused());
        // Up from the lower answers to the upper ones, then to the button above them.
        for (int i = 0; i < 3 && !game.stop_focused(); ++i) game.move_focus(FocusDirection::UP);
        ASSERT_TRUE(game.stop_focused());
        game.move_focus(FocusDirection::DOWN);
        ASSERT_FALSE(game.stop_focused());
        game.move_focus(FocusDirection::UP);
        ASSERT_TRUE(game.stop_focused());
        EXPECT_EQ(family::describe_frame(game).moving.focus_ring, *stop);
        game.press();
    } else {
        game.press_at(centre(*stop));
    }
    ASSERT_TRUE(game.stop_asked());
    EXPECT_FALSE(game.stop_chosen());  // going on is chosen first
    const auto frame = family::describe_frame(game);
    ASSERT_TRUE(frame.dialog);
    EXPECT_EQ(frame.dialog->modalTitle, "그만하시겠어요?");
    EXPECT_EQ(frame.dialog->primaryAction, "continue");
    EXPECT_FALSE(frame.moving.message);
    const auto layout = family::stop_dialog_layout(game.config());
    EXPECT_EQ(frame.moving.focus_ring, layout.keep_button);
    // Nothing else answers meanwhile, and the message waits.
    const int question = game.level_info().question;
    game.answer(correct());
    pass_frames(500);
    EXPECT_EQ(game.level_info().question, question);
    const int waiting = game.feedback_timer();

    switch (c.input) {
        case Input::KEYS:
            if (c.stop) game.move_focus(FocusDirection::LEFT);
            game.press();
            break;
        case Input::CLICK:
            game.press_at(centre(c.stop ? layout.stop_button : layout.keep_button));
            break;
        case Input::PAGE:
            c.stop ? game.confirm_stop() : game.cancel_stop();
            break;
    }
    EXPECT_FALSE(game.stop_asked());
    if (c.stop) {
        EXPECT_EQ(game.state(), GameState::MENU);
        EXPECT_EQ(last_status(), "stopped");
    } else {
        EXPECT_NE(game.state(), GameState::MENU);
        EXPECT_TRUE(game.session_active());
        EXPECT_EQ(game.feedback_timer(), waiting);
        EXPECT_EQ(session_rows().size(), rows_before);  // no row: the game goes on
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryInput, StopQuestionTest,
    ::testing::Values(StopCase{Input::KEYS, true}, StopCase{Input::KEYS, false},
                      StopCase{Input::CLICK, true}, StopCase{Input::CLICK, false},
                      StopCase{Input::PAGE, true}, StopCase{Input::PAGE, false}));

TEST_F(PlaySettingsTest, TheStopButtonShowsOnQuestionsAndStudyScreensOnlyWithTheSetting) {
    game.start_new_game();
    EXPECT_FALSE(game.stop_button_rect());
    EXPECT_FALSE(family::describe_frame(game).screen.index() == 2 &&
                 std::get<family::StudyScreenView>(family::describe_frame(game).screen).stop);
    game.leave_game();
    game.apply_settings(with(false, true));
    EXPECT_FALSE(game.stop_button_rect());  // not on the menu
    game.start_new_game();
    ASSERT_TRUE(game.level_study_active());
    const auto study = std::get<family::StudyScreenView>(family::describe_frame(game).screen);
    ASSERT_TRUE(study.stop);
    EXPECT_EQ(study.stop->label, "그만하기");
    // On a study screen up reaches the button, down leaves it, and a press elsewhere goes on.
    game.move_focus(FocusDirection::UP);
    EXPECT_TRUE(game.stop_focused());
    game.move_focus(FocusDirection::DOWN);
    EXPECT_FALSE(game.stop_focused());
    game.press();
    EXPECT_EQ(game.study_index(), 1);
    game.press_at(centre(*game.stop_button_rect()));
    EXPECT_TRUE(game.stop_asked());
    // Escape keeps its meaning: the game stops at once.
    game.leave_game();
    EXPECT_EQ(game.state(), GameState::MENU);
    EXPECT_FALSE(game.stop_asked());
    EXPECT_EQ(last_status(), "stopped");
}

TEST(PlaySettingsPlaceTest, TheColourQuizPaletteAndLayoutHoldTheSettings) {
    // WCAG 2's own figures.
    EXPECT_NEAR(family::contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(family::contrast_ratio({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);
    expect_clearer_palette_holds(colour_quiz::engine_config(1440, 900, {}).colors);
    expect_play_settings_fit([](int w, int h) { return colour_quiz::engine_config(w, h, {}); });
}

TEST_F(PlaySettingsTest, ClearColoursReachTheFrameAndTurnBack) {
    const family::Palette own = game.config().colors;
    game.apply_settings(with(false, false, true));
    EXPECT_EQ(game.config().colors, family::clearer_palette(own));
    EXPECT_TRUE(family::describe_frame(game).clear_colours);
    start_to_first_question();
    game.answer(correct());
    EXPECT_EQ(game.feedback_color(), family::clearer_palette(own).success);
    game.apply_settings({});
    EXPECT_EQ(game.config().colors, own);
    EXPECT_FALSE(family::describe_frame(game).clear_colours);
}

}  // namespace
