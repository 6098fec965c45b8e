// The colour quiz's texts: every key the family's engine, renderer and overlay ask for.
#pragma once

#include "family/engine/text_catalogue.h"

namespace colour_quiz {

class ColourQuizTexts final : public family::TextCatalogue {
public:
    std::string get_text(std::string_view key) const override;
    std::string get_current_language() const override { return "ko"; }
    std::string get_title() const override { return "색깔 찾기"; }
    std::string get_subtitle() const override { return "그림의 색깔과 이름을 짝지어 보세요."; }
    std::string get_license_text() const override;
};

}  // namespace colour_quiz
