// Reading aloud in the engine, through the sibling game 색깔 찾기 and a recording voice: what is
// read on each kind of screen, when the "듣기" button is offered, what reads by itself with the
// automatic setting, and every way the voice is silenced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "family/engine/board_layout.h"
#include "family/engine/frame_description.h"
#include "family/engine/read_aloud_text.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fixture_levels.h"
#include "tests/support/recording_voice.h"

using family::FocusDirection;
using family::GameState;
using family::ReadAloud;
using namespace test_support;

namespace {

family::CarerSettings reading(ReadAloud read_aloud, bool stop_button = false) {
    family::CarerSettings settings;
    settings.read_aloud = read_aloud;
    settings.stop_button = stop_button;
    return settings;
}

core::Point centre(core::Rect rect) {
    return {rect.centerx(), rect.centery()};
}

class ReadAloudTest : public ::testing::Test {
protected:
    ReadAloudTest() { game.set_voice(&voice); }

    void pass_frames(int count) {
        for (int i = 0; i < count; ++i) game.frame_passed();
    }
    // Past level 1's four study screens to its first question.
    void to_first_question() {
        game.start_new_game();
        for (int i = 0; i < 4; ++i) game.press();
        ASSERT_FALSE(game.level_study_active());
    }
    // Through level 1 to level 2's first question (picture answers).
    void to_level_two() {
        to_first_question();
        for (int q = 0; q < 4; ++q) {
            game.answer(game.current_trial().correct_index);
            pass_frames(game.feedback_timer());
        }
        game.next_level();
        ASSERT_EQ(game.level_info().level, 2);
    }
    void answer_and_wait() {
        game.answer(game.current_trial().correct_index);
        pass_frames(game.feedback_timer());
        // A message read by itself also waits for the voice, which has finished by now.
        if (game.state() == GameState::FEEDBACK) {
            voice.speaking = false;
            pass_frames(1);
        }
    }

    TempDir logs;
    RecordingVoice voice;
    family::ChoiceGame game{quiz_config(logs.path()), colour_quiz::game_content()};
};

struct ReadingCase {
    const char* what;
    family::Trial trial;
    bool study_phase;
    const char* expected;
};

TEST(ReadAloudText, EachPieceOfTheScreenIsOneSentenceInTheScreensOrder) {
    family::Trial text = text_trial("백지장도 맞들면 낫다");
    family::Trial pictures = text;
    pictures.prompt = "빨강을 고르세요";
    pictures.option_images = {"red.png", "yellow.png", "green.png", "blue.png"};
    family::Trial two_lines = text;
    two_lines.prompt = "잘 익은 사과는\n무슨 색일까요?";
    two_lines.study_text = "가을에  빨갛게\n익습니다";
    family::Trial blank_answer = text;
    blank_answer.options = {"하나", "", "셋!"};

    const std::vector<ReadingCase> cases{
        {"text answers after their numbers", text, false,
         "백지장도 맞들면 낫다. 1번, 하나. 2번, 둘. 3번, 셋. 4번, 넷."},
        // The screen shows pictures, not their names; the names would give the answer away.
        {"picture answers as numbers alone", pictures, false,
         "빨강을 고르세요. 1번. 2번. 3번. 4번."},
        {"line breaks as one space", two_lines, false,
         "잘 익은 사과는 무슨 색일까요? 1번, 하나. 2번, 둘. 3번, 셋. 4번, 넷."},
        {"a study phase reads its hint, not the answers", two_lines, true,
         "잘 익은 사과는 무슨 색일까요? 가을에 빨갛게 익습니다."},
        {"an answer without words keeps its number", blank_answer, false,
         "백지장도 맞들면 낫다. 1번, 하나. 2번. 3번, 셋!"},
    };
    for (const ReadingCase& c : cases) {
        EXPECT_EQ(family::question_reading(c.trial, c.study_phase), c.expected) << c.what;
    }
    EXPECT_EQ(
        family::study_screen_reading({"오늘 배울 색깔", "red.png", {"이 색은 빨강입니다", ""}}),
        "오늘 배울 색깔. 이 색은 빨강입니다.");
    EXPECT_EQ(family::message_reading("다시 한번 살펴보세요.\n정답은 빨강입니다"),
              "다시 한번 살펴보세요. 정답은 빨강입니다.");
}

TEST_F(ReadAloudTest, TheButtonReadsWhatEachScreenShowsAndAgainRepeats) {
    game.apply_settings(reading(ReadAloud::ON_REQUEST));
    game.start_new_game();
    game.listen();
    game.press();  // the next study screen
    game.listen();
    for (int i = 0; i < 3; ++i) game.press();
    game.listen();
    game.listen();
    EXPECT_EQ(voice.spoken(),
              (std::vector<std::string>{
                  "오늘 배울 색깔. 이 색은 빨강입니다.",
                  "오늘 배울 색깔. 이 색은 노랑입니다.",
                  "이 색깔의 이름은 무엇일까요? 1번, 빨강. 2번, 노랑. 3번, 초록. 4번, 파랑.",
                  "이 색깔의 이름은 무엇일까요? 1번, 빨강. 2번, 노랑. 3번, 초록. 4번, 파랑.",
              }));
    // While the message shows, the question is still on screen and can be heard again.
    game.answer(game.current_trial().correct_index);
    voice.calls.clear();
    game.listen();
    EXPECT_EQ(voice.spoken().size(), 1U);
}

struct OfferCase {
    ReadAloud setting;
    bool has_voice;
    bool korean;
    bool offered;
};

TEST_F(ReadAloudTest, TheButtonIsOfferedWithTheSettingAndAKoreanVoiceOnQuestionsOnly) {
    const std::vector<OfferCase> cases{
        {ReadAloud::OFF, true, true, false},         {ReadAloud::ON_REQUEST, false, true, false},
        {ReadAloud::ON_REQUEST, true, false, false}, {ReadAloud::ON_REQUEST, true, true, true},
        {ReadAloud::AUTOMATIC, true, false, false},  {ReadAloud::AUTOMATIC, true, true, true},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting) * 100 + c.has_voice * 10 + c.korean);
        RecordingVoice own(c.korean);
        family::ChoiceGame quiz{quiz_config(logs.path()), colour_quiz::game_content()};
        quiz.set_voice(c.has_voice ? &own : nullptr);
        quiz.apply_settings(reading(c.setting));
        EXPECT_FALSE(quiz.listen_offered());  // the menu
        quiz.start_new_game();
        EXPECT_EQ(quiz.listen_offered(), c.offered);  // a study screen
        for (int i = 0; i < 4; ++i) quiz.press();
        EXPECT_EQ(quiz.listen_offered(), c.offered);  // a question
        EXPECT_EQ(quiz.listen_button_rect().has_value(), c.offered);
        const family::FrameDescription frame = family::describe_frame(quiz);
        const auto& question = std::get<family::QuestionScreen>(frame.screen);
        EXPECT_EQ(question.listen.has_value(), c.offered);
        const std::size_t before = own.spoken().size();
        quiz.listen();
        EXPECT_EQ(own.spoken().size() - before, c.offered ? 1U : 0U);
        quiz.leave_game();
        EXPECT_FALSE(quiz.listen_offered());
        // Without the setting the voice is never touched, not even to be silenced.
        if (c.setting == ReadAloud::OFF) {
            EXPECT_TRUE(own.calls.empty());
        }
    }
}

TEST_F(ReadAloudTest, AVoiceThatArrivesLateShowsTheButtonThen) {
    voice.set_korean(false);
    game.apply_settings(reading(ReadAloud::ON_REQUEST));
    to_first_question();
    EXPECT_FALSE(game.listen_button_rect());
    voice.set_korean(true);
    ASSERT_TRUE(game.listen_button_rect());
    EXPECT_EQ(*game.listen_button_rect(), family::listen_button_area(game.config(), false));
    EXPECT_EQ(std::get<family::QuestionScreen>(family::describe_frame(game).screen).listen->label,
              "듣기");
}

TEST_F(ReadAloudTest, AutomaticReadingReadsEachScreenAndEachMessageAsItAppears) {
    game.apply_settings(reading(ReadAloud::AUTOMATIC));
    game.start_new_game();
    for (int i = 0; i < 4; ++i) game.press();
    ASSERT_EQ(voice.spoken().size(), 5U);  // four study screens, then the first question
    EXPECT_EQ(voice.spoken().back(),
              "이 색깔의 이름은 무엇일까요? 1번, 빨강. 2번, 노랑. 3번, 초록. 4번, 파랑.");
    voice.calls.clear();
    const int right = game.current_trial().correct_index;
    game.answer((right + 1) % 4);
    // The question stops, the message is read, and the next question follows it once the
    // voice has finished, however long the message's own time.
    ASSERT_EQ(voice.calls.size(), 2U);
    EXPECT_EQ(voice.calls[0], "stop");
    EXPECT_EQ(voice.calls[1], "speak:다시 한번 살펴보세요.");
    pass_frames(game.feedback_timer() + game.config().fps);
    EXPECT_EQ(game.state(), family::GameState::FEEDBACK);
    EXPECT_EQ(voice.calls.size(), 2U) << "nothing cuts the message short";
    voice.speaking = false;
    pass_frames(1);
    ASSERT_EQ(voice.calls.size(), 3U);
    EXPECT_EQ(voice.calls[2].rfind("speak:이 색깔의 이름은 무엇일까요? 1번, 빨강.", 0), 0U);

    // A voice that never says it has finished holds the message fifteen seconds longer at most.
    voice.calls.clear();
    game.answer(game.current_trial().correct_index);
    ASSERT_TRUE(voice.speaking);
    const int own_time = game.feedback_timer();
    pass_frames(own_time - 1 + 15 * game.config().fps);
    EXPECT_EQ(game.state(), family::GameState::FEEDBACK);
    pass_frames(1);
    EXPECT_EQ(game.state(), family::GameState::PLAYING);

    // Level 3 opens each question in its study phase: the hint, then the answers.
    voice.calls.clear();
    family::ChoiceGame hints{
        quiz_config(logs.path()),
        with_levels(colour_quiz::game_content(),
                    std::make_shared<FixtureLevels>(std::vector<family::Trial>{[] {
                        family::Trial t = text_trial("사과는");
                        t.study_text = "빨갛습니다";
                        return t;
                    }()}))};
    hints.set_voice(&voice);
    hints.apply_settings(reading(ReadAloud::AUTOMATIC));
    hints.start_new_game();
    hints.press();
    EXPECT_EQ(voice.spoken(), (std::vector<std::string>{
                                  "사과는. 빨갛습니다.",
                                  "사과는. 1번, 하나. 2번, 둘. 3번, 셋. 4번, 넷.",
                              }));
}

TEST_F(ReadAloudTest, OnRequestNothingReadsByItself) {
    game.apply_settings(reading(ReadAloud::ON_REQUEST));
    to_first_question();
    answer_and_wait();
    answer_and_wait();
    EXPECT_TRUE(voice.calls.empty());
}

// Each way a reading ends: the voice is silenced and nothing is said after it.
struct StopCase {
    const char* what;
    bool stop_button;
    std::function<void(family::ChoiceGame&)> act;
};

TEST_F(ReadAloudTest, AnsweringLeavingStoppingAndHidingSilenceTheVoice) {
    const std::vector<StopCase> cases{
        {"an answer", false, [](family::ChoiceGame& g) { g.answer(0); }},
        {"Escape", false, [](family::ChoiceGame& g) { g.leave_game(); }},
        {"the stop button", true,
         [](family::ChoiceGame& g) { g.press_at(centre(*g.stop_button_rect())); }},
        {"the page hidden", false, [](family::ChoiceGame& g) { g.page_hidden(); }},
        {"the window closed", false, [](family::ChoiceGame& g) { g.close(); }},
        {"the setting turned off", false,
         [](family::ChoiceGame& g) { g.apply_settings(reading(ReadAloud::OFF)); }},
        {"another voice", false, [](family::ChoiceGame& g) { g.set_voice(nullptr); }},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingVoice own;
        family::ChoiceGame quiz{quiz_config(logs.path()), colour_quiz::game_content()};
        quiz.set_voice(&own);
        quiz.apply_settings(reading(ReadAloud::ON_REQUEST, c.stop_button));
        quiz.start_new_game();
        for (int i = 0; i < 4; ++i) quiz.press();
        quiz.listen();
        ASSERT_TRUE(own.speaking);
        own.calls.clear();
        c.act(quiz);
        EXPECT_FALSE(own.speaking);
        ASSERT_FALSE(own.calls.empty());
        EXPECT_EQ(own.calls.front(), "stop");
        if (c.stop_button) {
            // Nothing can be heard while the stop question shows.
            quiz.listen();
            EXPECT_FALSE(own.speaking);
        }
    }
}

TEST_F(ReadAloudTest, TheMenuButtonOfASummarySilencesTheLastMessage) {
    game.apply_settings(reading(ReadAloud::AUTOMATIC));
    to_first_question();
    for (int q = 0; q < 3; ++q) answer_and_wait();
    game.answer(game.current_trial().correct_index);
    // A voice that never says it has finished: the summary comes after the longest wait.
    pass_frames(game.feedback_timer() + 15 * game.config().fps);
    ASSERT_EQ(game.state(), GameState::LEVEL_COMPLETE);
    ASSERT_TRUE(voice.speaking);  // the last message may still be heard over the summary
    game.back_to_menu();
    EXPECT_FALSE(voice.speaking);
}

TEST_F(ReadAloudTest, PictureAnswersAreReadByTheirNumbers) {
    game.apply_settings(reading(ReadAloud::ON_REQUEST));
    to_level_two();
    game.listen();
    ASSERT_FALSE(voice.spoken().empty());
    EXPECT_EQ(voice.spoken().back(), game.current_trial().prompt + ". 1번. 2번. 3번. 4번.");
}

TEST_F(ReadAloudTest, TheButtonIsReachedByTheArrowsBesideTheStopButtonAndByAPress) {
    game.apply_settings(reading(ReadAloud::ON_REQUEST, true));
    game.start_new_game();
    // On a study screen: up reaches "듣기" first, right the stop button, down leaves both.
    game.move_focus(FocusDirection::UP);
    EXPECT_TRUE(game.listen_focused());
    EXPECT_EQ(family::describe_frame(game).moving.focus_ring, game.listen_button_rect());
    game.move_focus(FocusDirection::RIGHT);
    EXPECT_TRUE(game.stop_focused());
    EXPECT_FALSE(game.listen_focused());
    game.move_focus(FocusDirection::LEFT);
    EXPECT_TRUE(game.listen_focused());
    game.press();
    EXPECT_EQ(game.study_index(), 0);  // a press on "듣기" reads, it does not go on
    EXPECT_EQ(voice.spoken().size(), 1U);
    game.move_focus(FocusDirection::DOWN);
    EXPECT_FALSE(game.listen_focused());
    for (int i = 0; i < 4; ++i) game.press();
    ASSERT_FALSE(game.level_study_active());

    // On a question: up from the upper answers, then a press reads; the answers stay.
    const auto listen = game.listen_button_rect();
    const auto stop = game.stop_button_rect();
    ASSERT_TRUE(listen && stop);
    EXPECT_LT(listen->right(), stop->x);
    for (int i = 0; i < 6 && !game.listen_focused(); ++i) game.move_focus(FocusDirection::UP);
    ASSERT_TRUE(game.listen_focused());
    voice.calls.clear();
    game.press();
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(voice.spoken().size(), 1U);
    game.move_focus(FocusDirection::DOWN);
    EXPECT_FALSE(game.listen_focused());
    // A click or tap on it reads too.
    game.press_at(centre(*listen));
    EXPECT_EQ(voice.spoken().size(), 2U);
    EXPECT_EQ(game.state(), GameState::PLAYING);
}

}  // namespace
