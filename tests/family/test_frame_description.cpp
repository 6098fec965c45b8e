// The frame description without SDL: a table of engine states and what their frames show, and
// the split between a still screen and its moving parts that the desktop host relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <variant>

#include "family/engine/frame_description.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fixture_levels.h"

using family::ChoiceGame;
using family::FrameDescription;
using namespace test_support;

namespace {

// Two levels of two questions: a text question, then one with a picture prompt and picture
// answers (one picture short), and a study screen before each level.
std::shared_ptr<FixtureLevels> fixture_levels() {
    family::Trial pictures = text_trial("그림을 보세요", 1);
    pictures.image = "prompt.png";
    pictures.option_images = {"a.png", "b.png", "c.png"};
    return std::make_shared<FixtureLevels>(
        std::vector{text_trial("첫 질문"), pictures}, 2,
        std::vector<family::StudyScreen>{{"제목", "study.png", {"첫 줄", "둘째 줄"}}});
}

class FrameDescriptionTest : public ::testing::Test {
protected:
    std::unique_ptr<ChoiceGame> make_game(std::shared_ptr<const family::LevelSource> levels) {
        return std::make_unique<ChoiceGame>(
            quiz_config(logs.path()), with_levels(colour_quiz::game_content(), std::move(levels)));
    }
    TempDir logs;
};

// Passes the study screen and waits out an answer's message.
void start_at_first_question(ChoiceGame& game) {
    game.start_new_game();
    game.press();
}

void answer_and_wait(ChoiceGame& game, int option) {
    game.answer(option);
    while (game.state() == family::GameState::FEEDBACK) game.frame_passed();
}

struct Case {
    const char* name;
    std::function<void(ChoiceGame&)> play;
    std::function<void(const ChoiceGame&, const FrameDescription&)> check;
};

TEST_F(FrameDescriptionTest, EachStateDescribesItsFrame) {
    const Case cases[] = {
        {"menu", [](ChoiceGame&) {},
         [](const ChoiceGame&, const FrameDescription& frame) {
             EXPECT_EQ(frame, FrameDescription{});
             EXPECT_EQ(frame.top_bar(), nullptr);
         }},
        {"study screen", [](ChoiceGame& game) { game.start_new_game(); },
         [](const ChoiceGame& game, const FrameDescription& frame) {
             const auto& study = std::get<family::StudyScreenView>(frame.screen);
             EXPECT_EQ(study.top_bar,
                       (family::TopBar{{"단계 1"}, "천천히 살펴보세요.", {"1 / 1"}}));
             EXPECT_EQ(study.title, "제목");
             EXPECT_EQ(study.image, "study.png");
             EXPECT_EQ(study.lines, (std::vector<std::string>{"첫 줄", "둘째 줄"}));
             // The board reaches down to 110 pixels above the screen's bottom; the hint under it.
             EXPECT_EQ(study.board.y, game.board_rect().y);
             EXPECT_EQ(study.board.bottom(), game.config().screen_height - 110);
             EXPECT_EQ(study.hint.text, "화면을 누르면 넘어갑니다.");
             EXPECT_EQ(study.hint.rect.y, study.board.bottom() + 16);
             EXPECT_EQ(study.hint.weight, 700);
             EXPECT_EQ(frame.moving, family::MovingParts{});
             EXPECT_FALSE(frame.dialog);
         }},
        {"text question", start_at_first_question,
         [](const ChoiceGame& game, const FrameDescription& frame) {
             const auto& question = std::get<family::QuestionScreen>(frame.screen);
             EXPECT_EQ(
                 question.top_bar,
                 (family::TopBar{{"단계 1", "문제 1 / 2"}, "알맞은 답을 고르세요.", {"점수 0"}}));
             EXPECT_EQ(question.prompt_look, family::PromptLook::TEXT);
             EXPECT_EQ(question.prompt, "첫 질문");
             EXPECT_EQ(question.prompt_rect, game.prompt_rect());
             ASSERT_EQ(question.options.size(), 4u);
             const char* const texts[] = {"하나", "둘", "셋", "넷"};
             for (std::size_t i = 0; i < 4; ++i) {
                 EXPECT_EQ(question.options[i],
                           (family::OptionBox{game.option_rects()[i], family::BoxLook::TEXT,
                                              texts[i], ""}));
             }
             EXPECT_FALSE(question.study_panel);
             EXPECT_EQ(frame.moving.focus_ring, game.option_rects()[0]);
             EXPECT_FALSE(frame.moving.message);
         }},
        {"wrong answer's message",
         [](ChoiceGame& game) {
             start_at_first_question(game);
             game.answer(2);
         },
         [](const ChoiceGame& game, const FrameDescription& frame) {
             ASSERT_TRUE(frame.moving.message);
             EXPECT_EQ(frame.moving.message->text, "다시 한번 살펴보세요.");
             EXPECT_EQ(frame.moving.message->color, game.config().colors.error);
             // The ring frames the answer given while the message shows.
             EXPECT_EQ(frame.moving.focus_ring, game.option_rects()[2]);
         }},
        {"picture question, one picture short",
         [](ChoiceGame& game) {
             start_at_first_question(game);
             answer_and_wait(game, 0);
         },
         [](const ChoiceGame& game, const FrameDescription& frame) {
             const auto& question = std::get<family::QuestionScreen>(frame.screen);
             EXPECT_EQ(question.top_bar.right_lines, std::vector<std::string>{"점수 1"});
             EXPECT_EQ(question.prompt_look, family::PromptLook::PICTURE);
             EXPECT_EQ(question.images, std::vector<std::string>{"prompt.png"});
             // The prompt stays at hand: it stands in for a picture that cannot be loaded.
             EXPECT_EQ(question.prompt, "그림을 보세요");
             ASSERT_EQ(question.options.size(), 4u);
             const char* const images[] = {"a.png", "b.png", "c.png", ""};
             for (std::size_t i = 0; i < 4; ++i) {
                 EXPECT_EQ(question.options[i],
                           (family::OptionBox{game.option_rects()[i], family::BoxLook::PICTURE, "",
                                              images[i]}));
             }
         }},
        {"level summary",
         [](ChoiceGame& game) {
             start_at_first_question(game);
             answer_and_wait(game, 0);
             answer_and_wait(game, 0);
         },
         [](const ChoiceGame& game, const FrameDescription& frame) {
             const std::vector<std::string> lines{"이 단계 점수 1 / 2"};
             EXPECT_EQ(frame.screen, family::ScreenView{family::LevelCompleteScreen{lines}});
             EXPECT_EQ(frame.dialog, family::level_complete_modal(game.texts(), lines));
             EXPECT_EQ(frame.dialog->primaryAction, "next");
             EXPECT_EQ(frame.moving, family::MovingParts{});
             EXPECT_EQ(frame.top_bar(), nullptr);
         }},
        {"game summary",
         [](ChoiceGame& game) {
             start_at_first_question(game);
             for (int level = 0; level < 2; ++level) {
                 answer_and_wait(game, 0);
                 answer_and_wait(game, 1);
                 if (level == 0) game.next_level(), game.press();
             }
         },
         [](const ChoiceGame& game, const FrameDescription& frame) {
             const std::vector<std::string> lines{game.total_summary_line()};
             EXPECT_EQ(frame.screen, family::ScreenView{family::GameCompleteScreen{lines}});
             EXPECT_EQ(frame.dialog, family::game_complete_modal(game.texts(), lines));
             EXPECT_EQ(frame.dialog->secondaryAction, "");
         }},
        {"guide scrolled",
         [](ChoiceGame& game) {
             game.open_guide();
             game.scroll_guide(-2);
         },
         [](const ChoiceGame& game, const FrameDescription& frame) {
             EXPECT_EQ(frame.screen, family::ScreenView{family::GuideScreen{2}});
             EXPECT_EQ(frame.dialog, family::guide_modal(game.texts()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = make_game(fixture_levels());
        c.play(*game);
        c.check(*game, family::describe_frame(*game));
    }
}

TEST_F(FrameDescriptionTest, AStudyPhaseShowsItsPanelInsteadOfButtonsAndRing) {
    family::Trial hinted = text_trial("잘 보세요");
    hinted.study_text = "정답은 하나입니다";
    auto game = make_game(std::make_shared<FixtureLevels>(std::vector{hinted}));
    game->start_new_game();
    ASSERT_TRUE(game->study_phase());

    const FrameDescription frame = family::describe_frame(*game);
    const auto& question = std::get<family::QuestionScreen>(frame.screen);
    EXPECT_EQ(question.top_bar.center_line, "천천히 살펴보세요.");
    ASSERT_TRUE(question.study_panel);
    EXPECT_EQ(question.study_panel->y, question.board.bottom() + 26);
    ASSERT_EQ(question.study_texts.size(), 2u);
    EXPECT_EQ(question.study_texts[0].text, "정답은 하나입니다");
    EXPECT_EQ(question.study_texts[0].rect, *question.study_panel);
    EXPECT_EQ(question.study_texts[1].text, "화면을 누르면 넘어갑니다.");
    EXPECT_EQ(question.study_texts[1].weight, 700);
    EXPECT_TRUE(question.options.empty());
    EXPECT_FALSE(frame.moving.focus_ring);

    game->press();
    const FrameDescription answering = family::describe_frame(*game);
    EXPECT_EQ(std::get<family::QuestionScreen>(answering.screen).options.size(), 4u);
    EXPECT_TRUE(answering.moving.focus_ring);
}

// The desktop host paints the still screen again only when it differs: moving the focus or
// showing the message changes the moving parts alone, a new question the screen.
TEST_F(FrameDescriptionTest, FocusAndMessageLeaveTheScreenAlone) {
    auto game = make_game(fixture_levels());
    start_at_first_question(*game);
    const FrameDescription before = family::describe_frame(*game);

    game->move_focus(family::FocusDirection::RIGHT);
    const FrameDescription moved = family::describe_frame(*game);
    EXPECT_EQ(moved.screen, before.screen);
    EXPECT_NE(moved.moving, before.moving);

    const int correct = game->current_trial().correct_index;
    game->answer(correct);
    const FrameDescription answered = family::describe_frame(*game);
    // The score in the top bar changed with a right answer.
    EXPECT_NE(answered.screen, before.screen);
    EXPECT_EQ(answered.moving.focus_ring, game->option_rects()[static_cast<std::size_t>(correct)]);
    EXPECT_TRUE(answered.moving.message);

    game->frame_passed();
    EXPECT_EQ(family::describe_frame(*game), answered);
}

TEST_F(FrameDescriptionTest, TheMenuTellsTheCarerOfARowNotWritten) {
    const std::filesystem::path blocker = logs.path() / "blocker";
    std::ofstream(blocker) << "a file where the log folder should be\n";
    family::EngineConfig config = quiz_config(blocker / "logs");
    ChoiceGame game(config, with_levels(colour_quiz::game_content(), fixture_levels()));
    game.start_new_game();
    game.leave_game();
    ASSERT_TRUE(game.record_failure());

    const FrameDescription frame = family::describe_frame(game);
    const auto& menu = std::get<family::MenuScreen>(frame.screen);
    ASSERT_TRUE(menu.notice);
    EXPECT_EQ(menu.notice->heading, "게임 기록을 저장하지 못했습니다");
    ASSERT_EQ(menu.notice->lines.size(), 2u);
    EXPECT_EQ(menu.notice->lines[0], game.record_failure()->reason() + ".");
    EXPECT_TRUE(menu.notice->lines[1].starts_with("기록 파일: "));
}

}  // namespace
