// The engine's level contract: the question record it shows, the progress record it reads,
// the study screens a level may open with, and the content a game supplies for its levels.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "family/engine/engine_texts.h"

namespace family {

// One question. An absent optional field and an empty one mean the same.
struct Trial {
    std::string prompt;
    std::vector<std::string> options;
    int correct_index = 0;
    std::string answer;
    // What the game calls each option, in the options' order ("correct", "literal"...): the
    // game's own words, which the engine carries but never interprets.
    std::vector<std::string> option_kinds;
    // The question's kind and what it is about, in the game's words ("meaning" and the proverb
    // asked about); the engine records them with each answer and reads nothing into them.
    std::string kind;
    std::string item;
    std::string image;                       // one picture in the board
    std::vector<std::string> images;         // a row of pictures in the board
    std::vector<std::string> option_images;  // one picture per answer button
    std::string study_text;                  // opens the question in its study phase
};

struct LevelInfo {
    int level = 1;  // 1-based, as the player sees it
    int question = 1;
    int total_questions = 0;
    int score = 0;
};

struct StudyScreen {
    std::string title;
    std::string image;
    std::vector<std::string> lines;
};

// The random source a game draws its questions from: one per engine, seeded once.
using QuestionRandom = std::mt19937_64;

// A game's levels as content only; the engine keeps the progress through them.
class LevelSource {
public:
    virtual ~LevelSource() = default;

    virtual int level_count() const = 0;
    // The questions of level `level_index` (0-based), drawn from `random` when the game draws
    // at all. Called once each time the level starts.
    virtual std::vector<Trial> level_trials(int level_index, QuestionRandom& random) const = 0;
    // The screens level `level_index` opens with; most games have none.
    virtual std::vector<StudyScreen> study_screens(int /*level_index*/) const { return {}; }
};

// Everything a game brings to the engine besides its settings.
struct GameContent {
    std::shared_ptr<const LevelSource> levels;
    EngineTexts texts;
    TeachingTexts teaching;
    // The question who is playing, asked only where a carer keeps two players or more.
    PlayerTexts players = {};
};

}  // namespace family
