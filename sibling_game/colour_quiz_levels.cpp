// The colour quiz's fixed question set.
#include "sibling_game/colour_quiz_levels.h"

#include <algorithm>
#include <array>
#include <string>

#include "sibling_game/colour_quiz_settings.h"

namespace colour_quiz {

namespace {

struct Colour {
    const char* name;
    const char* picture;
};
constexpr std::array<Colour, 4> COLOURS{
    {{"빨강", "red.png"}, {"노랑", "yellow.png"}, {"초록", "green.png"}, {"파랑", "blue.png"}}};

std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const Colour& colour : COLOURS) result.emplace_back(colour.name);
    return result;
}

// Asks for the name of colour `answer`'s picture.
family::Trial name_the_picture(int answer) {
    family::Trial trial;
    trial.prompt = "이 색깔의 이름은 무엇일까요?";
    trial.image = COLOURS[static_cast<std::size_t>(answer)].picture;
    trial.options = names();
    trial.correct_index = answer;
    trial.answer = trial.options[static_cast<std::size_t>(answer)];
    return trial;
}

// Asks for the picture of colour `answer`'s name.
family::Trial pick_the_picture(int answer) {
    family::Trial trial;
    trial.prompt = std::string(COLOURS[static_cast<std::size_t>(answer)].name) + "을 고르세요";
    trial.options = names();
    for (const Colour& colour : COLOURS) trial.option_images.emplace_back(colour.picture);
    trial.correct_index = answer;
    trial.answer = trial.options[static_cast<std::size_t>(answer)];
    return trial;
}

// A question about a thing of colour `answer`, with a hint shown first.
family::Trial thing_with_hint(const char* thing, const char* hint, int answer) {
    family::Trial trial;
    trial.prompt = std::string(thing) + "\n무슨 색일까요?";
    trial.options = names();
    trial.correct_index = answer;
    trial.answer = trial.options[static_cast<std::size_t>(answer)];
    trial.study_text = hint;
    return trial;
}

}  // namespace

ColourQuizLevels::ColourQuizLevels()
    : m_levels{{name_the_picture(0), name_the_picture(2), name_the_picture(3), name_the_picture(1)},
               {pick_the_picture(1), pick_the_picture(3), pick_the_picture(0), pick_the_picture(2)},
               {thing_with_hint("잘 익은 사과는", "가을에 빨갛게 익습니다", 0),
                thing_with_hint("맑은 날 하늘은", "바다와 같은 색입니다", 3),
                thing_with_hint("봄에 돋는 새싹은", "나뭇잎과 같은 색입니다", 2),
                thing_with_hint("잘 익은 바나나는", "병아리와 같은 색입니다", 1)}} {}

void ColourQuizLevels::start_level(int level_index) {
    m_level = std::clamp(level_index, 0, TOTAL_LEVELS - 1);
    m_index = 0;
    m_score = 0;
}

const family::Trial& ColourQuizLevels::get_current_trial() const {
    return m_levels[static_cast<std::size_t>(m_level)][static_cast<std::size_t>(m_index)];
}

bool ColourQuizLevels::check_answer(int option_index) {
    const bool right = option_index == get_current_trial().correct_index;
    if (right) ++m_score;
    return right;
}

bool ColourQuizLevels::next_trial() {
    if (m_index + 1 >= TRIALS_PER_LEVEL) return false;
    ++m_index;
    return true;
}

bool ColourQuizLevels::is_last_level() const {
    return m_level >= TOTAL_LEVELS - 1;
}

void ColourQuizLevels::next_level() {
    m_level = std::min(m_level + 1, TOTAL_LEVELS - 1);
}

family::LevelInfo ColourQuizLevels::get_level_info() const {
    return {m_level + 1, m_index + 1, TRIALS_PER_LEVEL, m_score};
}

std::vector<family::StudyScreen> ColourQuizLevels::study_screens() const {
    if (m_level != 0) return {};
    std::vector<family::StudyScreen> screens;
    for (const Colour& colour : COLOURS) {
        screens.push_back(
            {"오늘 배울 색깔", colour.picture, {std::string("이 색은 ") + colour.name + "입니다"}});
    }
    return screens;
}

}  // namespace colour_quiz
