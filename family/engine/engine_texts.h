// The texts the family's engine, renderer and page overlay show, as one record each game fills
// once. Every text is required: a game that leaves one out does not compile.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace family {

// One text a game must give. It has no default value, so a record that omits it is an error
// whatever the warnings, where a key looked up by its name would have shown the key on screen.
struct RequiredText {
    RequiredText(const char* text) : value(text) {}
    RequiredText(std::string_view text) : value(text) {}
    RequiredText(std::string text) : value(std::move(text)) {}
    std::string value;
};

struct EngineTexts {
    // The language code handed to the session log.
    RequiredText language;
    RequiredText title;
    RequiredText subtitle;
    // The guide: lines ended by line breaks, blank lines drawn as gaps.
    RequiredText guide;

    // Menu.
    RequiredText press_space;
    RequiredText controls;
    RequiredText press_i;
    // Question screens: the top bar, its centre line, the study hint.
    RequiredText level;
    RequiredText question;
    RequiredText score;
    RequiredText pick_answer;
    RequiredText study_now;
    RequiredText study_continue;
    // The feedback messages.
    RequiredText correct;
    RequiredText wrong;
    // Summaries and the guide screen.
    RequiredText complete;
    RequiredText all_complete;
    RequiredText next_level;
    RequiredText menu;
    RequiredText license_title;
    RequiredText press_esc;
    RequiredText level_score_line;
    RequiredText total_score_line;
    // The page's dialogs and their buttons.
    RequiredText level_modal_kicker;
    RequiredText level_modal_title;
    RequiredText level_modal_body;
    RequiredText game_modal_kicker;
    RequiredText game_modal_title;
    RequiredText game_modal_body;
    RequiredText guide_modal_kicker;
    RequiredText guide_modal_title;
    RequiredText guide_modal_body;
    RequiredText next_button;
    RequiredText menu_button;
    // The page's headings over the three dialogs, in the game's language: the state object keeps
    // the kickers above as the dialogs' names, and the page shows these in their place.
    RequiredText level_modal_heading;
    RequiredText game_modal_heading;
    RequiredText guide_modal_heading;
    // The carer's settings: the menu's line to go on at the level reached, the stop button and
    // its question with the two answers and a line under the question.
    RequiredText resume_game;
    RequiredText stop_game;
    RequiredText stop_question;
    RequiredText stop_body;
    RequiredText keep_playing;
};

// The question who is playing, when a carer keeps a list of players. Given in Korean here, so
// that every game of the family asks it without a text of its own; a game may word it otherwise.
struct PlayerTexts {
    std::string who_plays = "누가 하시나요?";
    std::string back = "돌아가기";
    std::string previous = "이전";
    std::string next = "다음";
    // Over the names when they fill more than one page: "2 / 3".
    std::string page_of = "{} / {}";
    // Over the names while a player chosen to go on waits for their level to be read.
    std::string reading_level = "지난번 단계를 찾고 있습니다";
};

// A text for one kind of question or of chosen answer, in the game's own words for its kinds.
struct KindText {
    std::string kind;
    std::string text;
};

// The texts of the carer's teaching settings. The kinds are the game's own (Trial::kind and
// Trial::option_kinds); a kind with no text of its own gets the game's usual one.
struct TeachingTexts {
    // The large button that ends a message shown until the player goes on.
    RequiredText next;
    // Names the right answer after a wrong one; "{}" stands for the answer.
    RequiredText right_answer;
    // The message after a wrong answer: by the question's kind first, then by the kind of the
    // answer chosen, else EngineTexts::wrong.
    std::vector<KindText> wrong_by_question_kind;
    std::vector<KindText> wrong_by_chosen_kind;
    // The top bar's instruction by the question's kind, else EngineTexts::pick_answer.
    std::vector<KindText> header_by_question_kind;
};

// The text for `kind` in `texts`, or nullptr.
inline const std::string* text_for_kind(const std::vector<KindText>& texts, std::string_view kind) {
    for (const KindText& entry : texts) {
        if (entry.kind == kind) return &entry.text;
    }
    return nullptr;
}

// Every text of the record by its name, in field order: for tests and tools that go through all
// of a game's texts.
inline constexpr std::array<std::pair<std::string_view, RequiredText EngineTexts::*>, 42>
    ENGINE_TEXT_FIELDS{{
        {"language", &EngineTexts::language},
        {"title", &EngineTexts::title},
        {"subtitle", &EngineTexts::subtitle},
        {"guide", &EngineTexts::guide},
        {"press_space", &EngineTexts::press_space},
        {"controls", &EngineTexts::controls},
        {"press_i", &EngineTexts::press_i},
        {"level", &EngineTexts::level},
        {"question", &EngineTexts::question},
        {"score", &EngineTexts::score},
        {"pick_answer", &EngineTexts::pick_answer},
        {"study_now", &EngineTexts::study_now},
        {"study_continue", &EngineTexts::study_continue},
        {"correct", &EngineTexts::correct},
        {"wrong", &EngineTexts::wrong},
        {"complete", &EngineTexts::complete},
        {"all_complete", &EngineTexts::all_complete},
        {"next_level", &EngineTexts::next_level},
        {"menu", &EngineTexts::menu},
        {"license_title", &EngineTexts::license_title},
        {"press_esc", &EngineTexts::press_esc},
        {"level_score_line", &EngineTexts::level_score_line},
        {"total_score_line", &EngineTexts::total_score_line},
        {"level_modal_kicker", &EngineTexts::level_modal_kicker},
        {"level_modal_title", &EngineTexts::level_modal_title},
        {"level_modal_body", &EngineTexts::level_modal_body},
        {"game_modal_kicker", &EngineTexts::game_modal_kicker},
        {"game_modal_title", &EngineTexts::game_modal_title},
        {"game_modal_body", &EngineTexts::game_modal_body},
        {"guide_modal_kicker", &EngineTexts::guide_modal_kicker},
        {"guide_modal_title", &EngineTexts::guide_modal_title},
        {"guide_modal_body", &EngineTexts::guide_modal_body},
        {"next_button", &EngineTexts::next_button},
        {"menu_button", &EngineTexts::menu_button},
        {"level_modal_heading", &EngineTexts::level_modal_heading},
        {"game_modal_heading", &EngineTexts::game_modal_heading},
        {"guide_modal_heading", &EngineTexts::guide_modal_heading},
        {"resume_game", &EngineTexts::resume_game},
        {"stop_game", &EngineTexts::stop_game},
        {"stop_question", &EngineTexts::stop_question},
        {"stop_body", &EngineTexts::stop_body},
        {"keep_playing", &EngineTexts::keep_playing},
    }};
static_assert(sizeof(EngineTexts) == ENGINE_TEXT_FIELDS.size() * sizeof(RequiredText),
              "every text of the record is listed");

}  // namespace family
