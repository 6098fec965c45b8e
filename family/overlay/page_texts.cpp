// The page's texts and settings rows as JSON, written with the state object's own string writer.
#include "family/overlay/page_texts.h"

#include "family/overlay/overlay_json.h"

namespace family {

namespace {

void append_field(std::string& out, std::string_view key, std::string_view value) {
    append_json_string(out, key);
    out += ": ";
    append_json_string(out, value);
}

}  // namespace

std::string page_texts_json(const EngineTexts& texts) {
    std::string out = "{\"headings\": {";
    append_field(out, texts.level_modal_kicker.value, texts.level_modal_heading.value);
    out += ", ";
    append_field(out, texts.game_modal_kicker.value, texts.game_modal_heading.value);
    out += ", ";
    append_field(out, texts.guide_modal_kicker.value, texts.guide_modal_heading.value);
    out += "}, ";
    append_field(out, "guideKicker", texts.guide_modal_kicker.value);
    out += ", ";
    append_field(out, "guide", texts.guide.value);
    out += "}";
    return out;
}

std::string settings_rows_json(const CarerSettings& current) {
    std::string out = "{\"rows\": [";
    bool first_row = true;
    for (const SettingRow& row : carer_setting_rows()) {
        if (!first_row) out += ", ";
        first_row = false;
        out += "{";
        append_field(out, "key", row.key);
        out += ", ";
        append_field(out, "label", row.label);
        out += ", ";
        append_field(out, "explanation", row.explanation);
        out += ", \"choice\": " + std::to_string(setting_choice(current, row.key));
        out += ", \"choices\": [";
        bool first_choice = true;
        for (const SettingChoice& choice : row.choices) {
            if (!first_choice) out += ", ";
            first_choice = false;
            out += "{";
            append_field(out, "word", choice.word);
            out += ", ";
            append_field(out, "label", choice.label);
            out += "}";
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

std::string page_settings_file_text(std::string_view chosen) {
    return format_carer_settings(parse_carer_settings(chosen).settings);
}

}  // namespace family
