// The engine's level contract: the question record it shows, the progress record it reads,
// the study screens a level may open with, and the question source it calls.
#pragma once

#include <string>
#include <vector>

namespace family {

// One question. An absent optional field and an empty one mean the same.
struct Trial {
    std::string prompt;
    std::vector<std::string> options;
    int correct_index = 0;
    std::string answer;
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

// The question source a game supplies. The engine is its only caller.
class LevelSource {
public:
    virtual ~LevelSource() = default;

    virtual void start_level(int level_index) = 0;
    virtual const Trial& get_current_trial() const = 0;
    virtual bool check_answer(int option_index) = 0;
    virtual bool next_trial() = 0;
    virtual bool is_last_level() const = 0;
    virtual void next_level() = 0;
    virtual LevelInfo get_level_info() const = 0;
    // The 0-based index of the current level.
    virtual int current_level_index() const = 0;

    // A level's study screens, read after every start_level; most games have none.
    virtual std::vector<StudyScreen> study_screens() const { return {}; }
};

}  // namespace family
