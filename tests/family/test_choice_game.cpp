// The engine's rules through its operations alone, with no window, no SDL and no font linked:
// the states, study screens and study phases, scoring, the feedback countdown, the summaries
// and the logging session, played through the sibling game 색깔 찾기 (3 levels of 4 questions,
// level 1 opening with four study screens, level 3 with a hint before each question).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "family/engine/board_layout.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fixture_levels.h"

using family::GameState;
using namespace test_support;

namespace {

class RulesTest : public ::testing::Test {
protected:
    std::vector<std::string> rows() const { return read_rows(logs.path() / COLOUR_QUIZ_LOG); }
    void pass_frames(int count) {
        for (int i = 0; i < count; ++i) game.frame_passed();
    }
    int correct() const { return game.current_trial().correct_index; }
    // Starts a game and presses through level 1's four study screens.
    void start_past_study_screens() {
        game.start_new_game();
        for (int i = 0; i < 4; ++i) game.press();
        ASSERT_FALSE(game.level_study_active());
    }
    // Answers right or wrong (ending a study phase first) and waits out the feedback.
    void answer_and_wait(bool right) {
        if (game.study_phase()) game.press();
        game.answer(right ? correct() : (correct() + 1) % 4);
        pass_frames(game.config().feedback_duration);
    }

    TempDir logs;
    family::ChoiceGame game{quiz_config(logs.path()), colour_quiz::game_content()};
};

TEST_F(RulesTest, StartsInTheMenuAndACloseThereWritesNothing) {
    EXPECT_EQ(game.state(), GameState::MENU);
    EXPECT_FALSE(game.session_active());
    game.close();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(game.finished_sessions(), 0);
}

TEST_F(RulesTest, LevelOneOpensWithItsStudyScreensWhereOnlyPressesCount) {
    game.start_new_game();
    ASSERT_EQ(game.state(), GameState::PLAYING);
    ASSERT_TRUE(game.level_study_active());
    ASSERT_EQ(game.study_screens().size(), 4u);
    EXPECT_EQ(game.study_screens()[0].image, "red.png");
    EXPECT_EQ(game.study_screens()[3].lines, std::vector<std::string>{"이 색은 파랑입니다"});
    game.answer(0);
    game.move_focus(family::FocusDirection::DOWN);
    EXPECT_EQ(game.total_trials(), 0);
    EXPECT_EQ(game.keyboard_focus_index(), 0);
    game.press();
    game.press_at({1, 1});  // a press anywhere goes on, too
    EXPECT_EQ(game.study_index(), 2);
    game.press();
    game.press();
    EXPECT_FALSE(game.level_study_active());
    EXPECT_FALSE(game.study_phase());
    EXPECT_EQ(game.current_trial().image, "red.png");
    EXPECT_EQ(game.total_trials(), 0);
}

TEST_F(RulesTest, FeedbackLastsTheGamesDurationThenTheNextQuestion) {
    start_past_study_screens();
    ASSERT_EQ(game.config().feedback_duration, 90);
    game.move_focus(family::FocusDirection::RIGHT);
    ASSERT_EQ(game.keyboard_focus_index(), 1);
    game.answer(correct());
    EXPECT_EQ(game.state(), GameState::FEEDBACK);
    EXPECT_EQ(game.feedback_text(), "잘하셨습니다!");
    EXPECT_EQ(game.feedback_color(), game.config().colors.success);
    game.answer(correct());  // a second answer during the feedback counts nothing
    game.press();
    EXPECT_EQ(game.total_trials(), 1);
    pass_frames(89);
    EXPECT_EQ(game.state(), GameState::FEEDBACK);
    EXPECT_EQ(game.feedback_timer(), 1);
    game.frame_passed();
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.level_info().question, 2);
    EXPECT_EQ(game.keyboard_focus_index(), 0);
    EXPECT_EQ(game.feedback_timer(), 0);

    game.answer((correct() + 1) % 4);
    EXPECT_EQ(game.feedback_text(), "다시 한번 살펴보세요.");
    EXPECT_EQ(game.feedback_color(), game.config().colors.error);
}

TEST_F(RulesTest, AnswersOutsideTheButtonsAreIgnored) {
    start_past_study_screens();
    for (const int index : {-1, 4, INT_MAX, INT_MIN}) game.answer(index);
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.total_trials(), 0);
    // A press beside every button answers nothing; one inside the last row of a button does.
    const core::Rect button = game.option_rects()[3];
    game.press_at({button.x - 1, button.centery()});
    game.press_at({button.centerx(), button.bottom()});
    EXPECT_EQ(game.total_trials(), 0);
    game.press_at({button.x, button.bottom() - 1});
    EXPECT_EQ(game.total_trials(), 1);
    EXPECT_EQ(game.total_score(), correct() == 3 ? 1 : 0);
}

// The ring and the answer never disagree: a press on a button, or the page's answer, moves the
// focus to the answer given, whichever button had it; a press that answers nothing leaves it.
TEST_F(RulesTest, TheFocusRingMovesToTheAnswerGiven) {
    start_past_study_screens();
    for (int chosen = 0; chosen < 4; ++chosen) {
        for (const bool by_press : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "option " << chosen << (by_press ? " pressed" : " by the page"));
            ASSERT_EQ(game.state(), GameState::PLAYING);
            ASSERT_EQ(game.keyboard_focus_index(), 0);
            const core::Rect button = game.option_rects()[static_cast<std::size_t>(chosen)];
            game.press_at({button.x, button.bottom() + 1});  // in the gap below: nothing
            EXPECT_EQ(game.keyboard_focus_index(), 0);
            if (by_press) {
                game.press_at({button.right() - 1, button.y});
            } else {
                game.answer(chosen);
            }
            EXPECT_EQ(game.state(), GameState::FEEDBACK);
            EXPECT_EQ(game.keyboard_focus_index(), chosen);
            pass_frames(game.config().feedback_duration);
            if (game.state() == GameState::LEVEL_COMPLETE) game.next_level();
            if (game.study_phase()) game.press();
        }
    }
}

// Which questions are answered right, level by level, and what the summaries and the log say.
struct PlayCase {
    const char* name;
    std::vector<std::vector<bool>> right;  // per level, per question
    std::vector<std::string> level_lines;
    std::string total_line;
};

class FullGameTest : public RulesTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(FullGameTest, ScoresEveryLevelAndLeavesOneCompletedRow) {
    const PlayCase& c = GetParam();
    game.start_new_game();
    for (std::size_t level = 0; level < c.right.size(); ++level) {
        while (game.level_study_active()) game.press();
        EXPECT_EQ(game.level_info().level, static_cast<int>(level) + 1);
        for (const bool right : c.right[level]) {
            ASSERT_EQ(game.state(), GameState::PLAYING);
            // Level 3's questions open with their hint.
            EXPECT_EQ(game.study_phase(), level == 2);
            answer_and_wait(right);
        }
        ASSERT_EQ(game.summary_lines(), std::vector<std::string>{c.level_lines[level]});
        if (level + 1 < c.right.size()) {
            ASSERT_EQ(game.state(), GameState::LEVEL_COMPLETE);
            EXPECT_TRUE(game.session_active());
            game.leave_game();  // does nothing here
            game.press();
        }
    }
    ASSERT_EQ(game.state(), GameState::GAME_COMPLETE);
    EXPECT_FALSE(game.session_active());
    EXPECT_EQ(game.total_summary_line(), c.total_line);
    game.close();  // a later close writes nothing more
    game.back_to_menu();
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + "\r\n", HEADER);
    const auto fields = split_fields(lines[1]);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0], "colour_quiz");
    EXPECT_EQ(fields[1], "completed");
    EXPECT_EQ(fields[5], "ko");
    EXPECT_EQ(fields[7], std::to_string(game.total_score()));
    EXPECT_EQ(fields[8], std::to_string(12 - game.total_score()));
    EXPECT_EQ(fields[11], std::to_string(game.total_score()));
}

INSTANTIATE_TEST_SUITE_P(
    Plays, FullGameTest,
    ::testing::Values(
        PlayCase{"all right",
                 {{true, true, true, true}, {true, true, true, true}, {true, true, true, true}},
                 {"이 단계 점수 4 / 4", "이 단계 점수 4 / 4", "이 단계 점수 4 / 4"},
                 "모든 단계 점수 12 / 12"},
        PlayCase{"all wrong",
                 {{false, false, false, false},
                  {false, false, false, false},
                  {false, false, false, false}},
                 {"이 단계 점수 0 / 4", "이 단계 점수 0 / 4", "이 단계 점수 0 / 4"},
                 "모든 단계 점수 0 / 12"},
        PlayCase{
            "mixed",
            {{true, false, true, true}, {false, false, true, false}, {true, true, false, true}},
            {"이 단계 점수 3 / 4", "이 단계 점수 1 / 4", "이 단계 점수 3 / 4"},
            "모든 단계 점수 7 / 12"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST_F(RulesTest, LeavingDuringTheFeedbackStopsButTheCountdownRunsOn) {
    start_past_study_screens();
    game.answer(correct());
    game.leave_game();
    EXPECT_EQ(game.state(), GameState::MENU);
    EXPECT_FALSE(game.session_active());
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(split_fields(rows()[1])[1], "stopped");
    EXPECT_EQ(split_fields(rows()[1])[7], "1");

    // A new game started before the countdown ends keeps the old message until it does, and
    // the countdown's end does not move the new game on.
    game.start_new_game();
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_GT(game.feedback_timer(), 0);
    EXPECT_EQ(game.feedback_text(), "잘하셨습니다!");
    EXPECT_EQ(game.total_trials(), 0);
    EXPECT_EQ(game.total_score(), 0);
    pass_frames(100);
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.feedback_timer(), 0);
    EXPECT_TRUE(game.level_study_active());
    EXPECT_EQ(game.study_index(), 0);
}

TEST_F(RulesTest, TheStartButtonOfThePageStartsWithACleanScreen) {
    start_past_study_screens();
    game.answer(correct());
    game.leave_game();
    game.start_new_game_by_page();
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.feedback_timer(), 0);
    EXPECT_EQ(game.feedback_text(), "");
    EXPECT_TRUE(game.summary_lines().empty());
}

TEST_F(RulesTest, BackToTheMenuFromALevelSummaryStopsTheSession) {
    start_past_study_screens();
    for (int q = 0; q < 4; ++q) answer_and_wait(q != 1);
    ASSERT_EQ(game.state(), GameState::LEVEL_COMPLETE);
    game.back_to_menu();
    EXPECT_EQ(game.state(), GameState::MENU);
    EXPECT_TRUE(game.summary_lines().empty());
    ASSERT_EQ(rows().size(), 2u);
    const auto fields = split_fields(rows()[1]);
    EXPECT_EQ(fields[1], "stopped");
    EXPECT_EQ(fields[7], "3");
    EXPECT_EQ(fields[8], "1");
    EXPECT_EQ(game.finished_sessions(), 1);
}

TEST_F(RulesTest, HidingThePageStopsAnOpenGameOnce) {
    game.page_hidden();  // nothing open
    EXPECT_TRUE(rows().empty());
    start_past_study_screens();
    game.answer(correct());
    game.page_hidden();
    EXPECT_EQ(game.state(), GameState::MENU);
    game.page_hidden();
    game.close();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(split_fields(rows()[1])[1], "stopped");
}

TEST_F(RulesTest, TheGameCompleteScreenStaysWhenThePageIsHiddenAndAPressLeavesIt) {
    game.start_new_game();
    for (int q = 0; q < 12; ++q) {
        while (game.level_study_active()) game.press();
        answer_and_wait(true);
        if (game.state() == GameState::LEVEL_COMPLETE) game.next_level();
    }
    ASSERT_EQ(game.state(), GameState::GAME_COMPLETE);
    game.page_hidden();
    EXPECT_EQ(game.state(), GameState::GAME_COMPLETE);
    game.leave_game();  // does nothing here
    EXPECT_EQ(game.state(), GameState::GAME_COMPLETE);
    game.press();
    EXPECT_EQ(game.state(), GameState::MENU);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(split_fields(rows()[1])[1], "completed");

    game.press_at({100, 100});
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.total_score(), 0);
    EXPECT_EQ(game.total_trials(), 0);
    EXPECT_EQ(game.level_info().level, 1);
    EXPECT_TRUE(game.session_active());
}

TEST_F(RulesTest, TheGuideOpensOnlyFromTheMenuAndScrollsWithinRange) {
    game.open_guide();
    ASSERT_EQ(game.state(), GameState::LICENSE);
    game.scroll_guide(1);  // towards the top at offset 0 stays 0
    EXPECT_EQ(game.license_scroll_offset(), 0);
    game.scroll_guide(-3);
    game.scroll_guide(-2);
    EXPECT_EQ(game.license_scroll_offset(), 5);
    game.scroll_guide(2);
    game.press();  // does nothing on the guide
    EXPECT_EQ(game.license_scroll_offset(), 3);
    EXPECT_EQ(game.state(), GameState::LICENSE);
    game.scroll_guide(INT_MIN);
    EXPECT_EQ(game.license_scroll_offset(), INT_MAX);
    game.scroll_guide(INT_MAX);
    EXPECT_EQ(game.license_scroll_offset(), 0);
    game.scroll_guide(-3);
    game.leave_guide();
    EXPECT_EQ(game.state(), GameState::MENU);
    game.scroll_guide(-4);  // the wheel does nothing outside the guide
    game.open_guide();
    EXPECT_EQ(game.license_scroll_offset(), 3);  // survives leaving and reopening
    game.press_at({5, 5});
    EXPECT_EQ(game.state(), GameState::MENU);
    game.open_guide();
    game.back_to_menu();  // the page's button also resets the position
    EXPECT_EQ(game.license_scroll_offset(), 0);
    EXPECT_TRUE(rows().empty());

    game.start_new_game();
    game.open_guide();
    EXPECT_EQ(game.state(), GameState::PLAYING);
}

// On the menu a click or tap on the guide line opens the guide; anywhere else it starts a game.
TEST_F(RulesTest, APressOnTheMenusGuideLineOpensTheGuide) {
    const core::Rect area = family::menu_guide_area(game.config());
    struct Case {
        const char* where;
        core::Point at;
        GameState after;
    };
    const Case cases[] = {
        {"the line's middle", {area.centerx(), area.centery()}, GameState::LICENSE},
        {"its top left corner", {area.x, area.y}, GameState::LICENSE},
        {"its bottom right corner", {area.right() - 1, area.bottom() - 1}, GameState::LICENSE},
        {"just above it", {area.centerx(), area.y - 1}, GameState::PLAYING},
        {"just left of it", {area.x - 1, area.centery()}, GameState::PLAYING},
        {"just right of it", {area.right(), area.centery()}, GameState::PLAYING},
        {"the screen's middle",
         {game.config().screen_width / 2, game.config().screen_height / 2},
         GameState::PLAYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(game.state(), GameState::MENU);
        game.press_at(c.at);
        EXPECT_EQ(game.state(), c.after);
        if (game.state() == GameState::LICENSE) game.leave_guide();
        if (game.state() == GameState::PLAYING) game.leave_game();
    }
}

// The internal names of the states, written out so that a renamed state shows up here.
TEST(GameStateTest, NamesEachOfTheStates) {
    const std::pair<GameState, std::string_view> expected[] = {
        {GameState::MENU, "menu"},
        {GameState::PLAYING, "playing"},
        {GameState::FEEDBACK, "feedback"},
        {GameState::LEVEL_COMPLETE, "level_complete"},
        {GameState::GAME_COMPLETE, "game_complete"},
        {GameState::LICENSE, "license"},
        {GameState::CHOOSE_PLAYER, "choose_player"},
    };
    for (const auto& [state, name] : expected) EXPECT_EQ(family::state_name(state), name);
}

TEST(TwoEnginesTest, LiveSideBySideWithoutSdl) {
    TempDir logs_a, logs_b;
    family::ChoiceGame a{quiz_config(logs_a.path()), colour_quiz::game_content()};
    family::ChoiceGame b{quiz_config(logs_b.path()), colour_quiz::game_content()};
    a.start_new_game();
    b.open_guide();
    EXPECT_EQ(a.state(), GameState::PLAYING);
    EXPECT_EQ(b.state(), GameState::LICENSE);
    a.close();
    EXPECT_EQ(read_rows(logs_a.path() / COLOUR_QUIZ_LOG).size(), 2u);
    EXPECT_TRUE(read_rows(logs_b.path() / COLOUR_QUIZ_LOG).empty());
}

// Level content with study screens and a study phase, and content that fails.
TEST(FixtureRulesTest, StudyScreensThenStudyPhaseThenTheQuestion) {
    TempDir logs;
    auto studied = text_trial("보기");
    studied.study_text = "정답은 하나";
    auto levels = std::make_shared<FixtureLevels>(
        std::vector<family::Trial>{studied, text_trial("둘째")}, 2,
        std::vector<family::StudyScreen>{{"첫째", "", {"a"}}, {"둘째", "", {}}, {"", "", {"c"}}});
    family::ChoiceGame game(quiz_config(logs.path()),
                            with_levels(colour_quiz::game_content(), std::move(levels)));
    game.press();
    ASSERT_TRUE(game.level_study_active());
    game.move_focus(family::FocusDirection::DOWN);  // arrows do nothing on a study screen
    EXPECT_EQ(game.keyboard_focus_index(), 0);
    game.press();
    game.press_at({10, 10});
    EXPECT_EQ(game.study_index(), 2);
    game.press_at({10, 10});
    EXPECT_FALSE(game.level_study_active());
    EXPECT_TRUE(game.study_phase());
    const core::Rect first = game.option_rects()[0];
    game.press_at({first.centerx(), first.centery()});  // ends the study phase, answers nothing
    EXPECT_FALSE(game.study_phase());
    EXPECT_EQ(game.total_trials(), 0);
    game.press();
    EXPECT_EQ(game.state(), GameState::FEEDBACK);
    EXPECT_EQ(game.total_score(), 1);
}

TEST(FixtureRulesTest, FailingLevelContentLeavesTheSessionForTheCloseToStop) {
    TempDir logs;
    family::ChoiceGame game(
        quiz_config(logs.path()),
        with_levels(colour_quiz::game_content(), std::make_shared<FailingLevels>()));
    EXPECT_THROW(game.start_new_game(), std::runtime_error);
    EXPECT_EQ(game.total_trials(), 0);
    EXPECT_TRUE(game.session_active());
    game.close();
    const auto lines = read_rows(logs.path() / COLOUR_QUIZ_LOG);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(split_fields(lines[1])[1], "stopped");
    EXPECT_EQ(split_fields(lines[1])[7], "0");
}

// A session the logger could not open is not open for the engine either: the failure is kept
// for the menu and the program's end, and the close has nothing to finish.
TEST(FixtureRulesTest, ASessionThatCannotOpenIsNotOpenAndIsTold) {
    TempDir logs;
    bool clock_works = false;
    family::ChoiceGame game(quiz_config(logs.path()),
                            with_levels(colour_quiz::game_content(),
                                        std::make_shared<FixtureLevels>(
                                            std::vector<family::Trial>{text_trial("질문")})),
                            [&clock_works] {
                                if (!clock_works) throw std::runtime_error("no clock");
                                return family::SessionLogger::Clock::now();
                            });
    game.start_new_game();
    EXPECT_FALSE(game.session_active());
    EXPECT_FALSE(game.session_logger().active());
    ASSERT_TRUE(game.record_failure().has_value());
    EXPECT_EQ(game.record_failure()->detail, "no clock");
    EXPECT_EQ(game.state(), GameState::PLAYING) << "play goes on";
    clock_works = true;
    game.close();
    EXPECT_EQ(game.finished_sessions(), 0);
    EXPECT_TRUE(read_rows(logs.path() / COLOUR_QUIZ_LOG).empty());
}

// A row that could not be written stays told for the rest of the run, also after later rows
// were written again.
TEST_F(RulesTest, ARowThatCouldNotBeWrittenStaysToldForTheRun) {
    EXPECT_FALSE(game.record_failure().has_value());
    std::filesystem::remove_all(logs.path());
    std::ofstream(logs.path()) << "not a folder";
    start_past_study_screens();
    game.leave_game();
    ASSERT_TRUE(game.record_failure().has_value());
    EXPECT_EQ(game.record_failure()->cause, family::SessionLogFailure::Cause::FOLDER_IS_FILE);
    EXPECT_EQ(game.record_failure()->file, logs.path() / COLOUR_QUIZ_LOG);

    std::filesystem::remove(logs.path());
    start_past_study_screens();
    game.leave_game();
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(game.record_failure().has_value());
}

// An answer whose row cannot be written is told like a session's row, and play and the
// session's own row go on.
TEST_F(RulesTest, AnAnswerRowThatCouldNotBeWrittenIsTold) {
    const std::filesystem::path answers = game.answer_logger().log_file_path();
    EXPECT_EQ(answers, logs.path() / "colour_quiz_answers.csv");
    std::filesystem::create_directories(answers / "in the way");
    start_past_study_screens();
    EXPECT_FALSE(game.record_failure().has_value());
    answer_and_wait(true);
    ASSERT_TRUE(game.record_failure().has_value());
    EXPECT_EQ(game.record_failure()->cause, family::SessionLogFailure::Cause::FILE_IS_FOLDER);
    EXPECT_EQ(game.record_failure()->file, answers);
    EXPECT_EQ(game.state(), GameState::PLAYING) << "play goes on";
    EXPECT_EQ(game.logged_answers(), 1);

    game.leave_game();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(split_fields(rows()[1])[7], "1");
    EXPECT_EQ(game.record_failure()->file, answers) << "still told after the session's row";
}

}  // namespace
