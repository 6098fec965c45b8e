// The engine's progress through a game's levels, run over every game of the family: each level
// drawn once, in order, from the one random source; the question and level indices, the level's
// and the game's scores, and the level's end. No window and no SDL.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "family/engine/choice_game.h"
#include "karubin/content.h"
#include "sibling_game/colour_quiz_content.h"
#include "tests/support/temp_dir.h"

namespace {

using family::GameState;

struct GameCase {
    const char* name;
    family::GameContent (*content)();
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const GameCase& game, std::ostream* out) {
    *out << game.name;
}

class ProgressTest : public ::testing::TestWithParam<GameCase> {
protected:
    static constexpr std::uint64_t SEED = 11;

    family::EngineConfig config() const {
        family::EngineConfig config;
        config.session_log_dir = logs.path();
        config.question_seed = SEED;
        return config;
    }

    test_support::TempDir logs;
};

void pass_feedback(family::ChoiceGame& game) {
    while (game.state() == GameState::FEEDBACK) game.frame_passed();
}

TEST_P(ProgressTest, BeforeTheFirstLevelThereIsNoQuestionToAnswer) {
    family::ChoiceGame game(config(), GetParam().content());
    EXPECT_TRUE(game.current_trial().options.empty());
    const family::LevelInfo info = game.level_info();
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.question, 1);
    EXPECT_EQ(info.total_questions, 0);
    EXPECT_EQ(info.score, 0);
    game.answer(0);
    EXPECT_EQ(game.total_trials(), 0);
    EXPECT_EQ(game.state(), GameState::MENU);
}

// A whole game: every level's questions are the content's for that level from one source seeded
// once; wrong and impossible answers score nothing; the last question stays on screen when the
// level ends; the summary and the totals add up; after the last level the game is complete.
TEST_P(ProgressTest, AWholeGameStepsThroughEveryLevelOnceAndKeepsTheScores) {
    const family::GameContent content = GetParam().content();
    family::ChoiceGame game(config(), content);
    family::QuestionRandom replay(SEED);
    int total_right = 0, total_answers = 0;

    game.start_new_game();
    for (int level = 0; level < content.levels->level_count(); ++level) {
        const std::vector<family::Trial> expected = content.levels->level_trials(level, replay);
        const int count = static_cast<int>(expected.size());
        for (std::size_t s = 0; s < content.levels->study_screens(level).size(); ++s) game.press();
        int level_right = 0;
        for (int q = 0; q < count; ++q) {
            if (game.study_phase()) game.press();
            ASSERT_EQ(game.state(), GameState::PLAYING) << "level " << level << " question " << q;
            const family::Trial& trial = game.current_trial();
            EXPECT_EQ(trial.prompt, expected[static_cast<std::size_t>(q)].prompt);
            EXPECT_EQ(trial.options, expected[static_cast<std::size_t>(q)].options);
            ASSERT_EQ(trial.option_kinds.size(), trial.options.size());
            EXPECT_EQ(trial.option_kinds[static_cast<std::size_t>(trial.correct_index)], "correct");
            const family::LevelInfo info = game.level_info();
            EXPECT_EQ(info.level, level + 1);
            EXPECT_EQ(info.question, q + 1);
            EXPECT_EQ(info.total_questions, count);
            EXPECT_EQ(info.score, level_right);

            const int right = trial.correct_index;
            const int options = static_cast<int>(trial.options.size());
            for (const int impossible : {-1, options, 1000}) {
                game.answer(impossible);
                EXPECT_EQ(game.state(), GameState::PLAYING) << impossible;
            }
            const bool answer_right = (level + q) % 3 != 0;
            game.answer(answer_right ? right : (right + 1) % options);
            ++total_answers;
            if (answer_right) ++level_right, ++total_right;
            EXPECT_EQ(game.level_info().score, level_right);
            pass_feedback(game);
        }
        EXPECT_EQ(game.level_info().question, count) << "the index never steps past the last";
        EXPECT_EQ(game.current_trial().prompt, expected.back().prompt);
        ASSERT_EQ(game.summary_lines().size(), 1u);
        EXPECT_TRUE(game.summary_lines()[0].ends_with(" " + std::to_string(level_right) + " / " +
                                                      std::to_string(count)));
        const bool last = level + 1 == content.levels->level_count();
        EXPECT_EQ(game.state(), last ? GameState::GAME_COMPLETE : GameState::LEVEL_COMPLETE);
        game.next_level();
    }
    EXPECT_EQ(game.state(), GameState::GAME_COMPLETE) << "no level after the last";
    EXPECT_EQ(game.total_score(), total_right);
    EXPECT_EQ(game.total_trials(), total_answers);

    // A new game starts again at level 1 with its scores at 0.
    game.press();
    game.start_new_game();
    EXPECT_EQ(game.level_info().level, 1);
    EXPECT_EQ(game.level_info().score, 0);
    EXPECT_EQ(game.total_trials(), 0);
    game.close();
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ProgressTest,
                         ::testing::Values(GameCase{"karubin", karubin::game_content},
                                           GameCase{"colour_quiz", colour_quiz::game_content}),
                         [](const ::testing::TestParamInfo<GameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
