// The colour quiz's fixed question set.
#include "sibling_game/colour_quiz_levels.h"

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

// A question of `kind` about `item` whose options are the four names, colour `answer`'s being
// right.
family::Trial names_question(const char* kind, std::string item, std::string prompt, int answer) {
    family::Trial trial;
    trial.kind = kind;
    trial.item = std::move(item);
    trial.prompt = std::move(prompt);
    trial.options = names();
    trial.correct_index = answer;
    trial.answer = trial.options[static_cast<std::size_t>(answer)];
    for (int i = 0; i < static_cast<int>(COLOURS.size()); ++i) {
        trial.option_kinds.emplace_back(i == answer ? "correct" : "other_colour");
    }
    return trial;
}

// Asks for the name of colour `answer`'s picture.
family::Trial name_the_picture(int answer) {
    family::Trial trial =
        names_question("name_the_picture", COLOURS[static_cast<std::size_t>(answer)].name,
                       "이 색깔의 이름은 무엇일까요?", answer);
    trial.image = COLOURS[static_cast<std::size_t>(answer)].picture;
    return trial;
}

// Asks for the picture of colour `answer`'s name.
family::Trial pick_the_picture(int answer) {
    const std::string name = COLOURS[static_cast<std::size_t>(answer)].name;
    family::Trial trial = names_question("pick_the_picture", name, name + "을 고르세요", answer);
    for (const Colour& colour : COLOURS) trial.option_images.emplace_back(colour.picture);
    return trial;
}

// A question about a thing of colour `answer`, with a hint shown first.
family::Trial thing_with_hint(const char* thing, const char* hint, int answer) {
    family::Trial trial =
        names_question("colour_of_a_thing", thing, std::string(thing) + "\n무슨 색일까요?", answer);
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

int ColourQuizLevels::level_count() const {
    return TOTAL_LEVELS;
}

std::vector<family::Trial> ColourQuizLevels::level_trials(int level_index,
                                                          family::QuestionRandom&) const {
    return m_levels.at(static_cast<std::size_t>(level_index));
}

std::vector<family::StudyScreen> ColourQuizLevels::study_screens(int level_index) const {
    if (level_index != 0) return {};
    std::vector<family::StudyScreen> screens;
    for (const Colour& colour : COLOURS) {
        screens.push_back(
            {"오늘 배울 색깔", colour.picture, {std::string("이 색은 ") + colour.name + "입니다"}});
    }
    return screens;
}

}  // namespace colour_quiz
