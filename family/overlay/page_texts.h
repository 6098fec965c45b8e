// What the host page needs from the game beyond the state object, as JSON texts the page reads
// once through the module: the dialogs' headings and the guide's text, and the carer's settings
// as the settings screen lists them. The state object itself stays as it is.
#pragma once

#include <string>
#include <string_view>

#include "family/engine/engine_texts.h"
#include "family/settings/carer_settings.h"

namespace family {

// {"headings": {kicker: heading, ...}, "guideKicker": kicker, "guide": text}: each dialog's
// heading in the game's language under the kicker the state object names the dialog by.
std::string page_texts_json(const EngineTexts& texts);

// {"rows": [{"key", "label", "explanation", "choice", "choices": [{"word", "label"}, ...]}, ...]}:
// the settings in carer_setting_rows()'s order with the choice `current` has.
std::string settings_rows_json(const CarerSettings& current);

// The settings file's text for what the page's settings dialog sends (`key = word` lines, the
// file's own form), through the file's reader, so the page stores exactly what the desktop
// writes. Lines the reader does not understand keep their defaults.
std::string page_settings_file_text(std::string_view chosen);

}  // namespace family
