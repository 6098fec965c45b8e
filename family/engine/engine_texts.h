// The texts the family's engine, renderer and page overlay show, as one record each game fills
// once. Every text is required: a game that leaves one out does not compile.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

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
};

// Every text of the record by its name, in field order: for tests and tools that go through all
// of a game's texts.
inline constexpr std::array<std::pair<std::string_view, RequiredText EngineTexts::*>, 37>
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
    }};
static_assert(sizeof(EngineTexts) == ENGINE_TEXT_FIELDS.size() * sizeof(RequiredText),
              "every text of the record is listed");

}  // namespace family
