// The game's texts: title, subtitle, guide, and the interface texts by key.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "family/engine/text_catalogue.h"

namespace karubin {

inline constexpr std::string_view GAME_TITLE = "카루빈";
inline constexpr std::string_view GAME_SUBTITLE = "속담을 보고 그 속뜻을 골라 보세요.";
extern const std::string_view PAPER_BASIS;
extern const std::string_view PAPER_HINT;
extern const std::string_view LICENSE_TEXT;
// The nineteen interface texts, in table order.
extern const std::array<std::pair<std::string_view, std::string_view>, 32> TRANSLATIONS;

class LanguageManager final : public family::TextCatalogue {
public:
    std::string get_text(std::string_view key) const override;
    std::string get_current_language() const override;
    std::string get_title() const override;
    std::string get_subtitle() const override;
    std::string get_license_text() const override;
    std::string toggle_language();

    std::string current_language = "ko";
};

}  // namespace karubin
