// Every character the game can put on screen has a glyph in the built-in font and in the font
// the chain opens on this machine, so that no text ever shows as empty boxes.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "karubin/language.h"
#include "karubin/levels.h"
#include "platform/ui_font.h"

extern const unsigned char family_default_font[];
extern const std::size_t family_default_font_size;

namespace {

// The texts the game shows, from the game's own tables, plus the ones built or shown elsewhere:
// digits and the score formats of the summaries and the header, and the page's dialogs.
std::vector<std::string> every_shown_text() {
    std::vector<std::string> texts{
        std::string(karubin::GAME_TITLE),
        std::string(karubin::GAME_SUBTITLE),
        std::string(karubin::LICENSE_TEXT),
        std::string(karubin::REVERSE_PROMPT),
        "0123456789",
        " / ",
        "이번 단계 점수 ",
        "전체 점수 ",
        "ROUND CLEAR",
        "COMPLETE",
        "GUIDE",
        "단계를 마쳤습니다",
        "모든 단계를 마쳤습니다",
        "게임 안내",
        "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
        "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
        "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
        "다음 단계",
        "메인으로",
    };
    for (const auto& [key, text] : karubin::TRANSLATIONS) texts.emplace_back(text);
    for (const auto& entry : karubin::PROVERBS) {
        texts.emplace_back(entry.proverb);
        texts.emplace_back(entry.meaning);
        texts.emplace_back(entry.literal);
    }
    return texts;
}

// Code points of well-formed UTF-8; a malformed sequence fails the test instead.
std::set<std::uint32_t> code_points(const std::vector<std::string>& texts) {
    std::set<std::uint32_t> points;
    for (const auto& text : texts) {
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
            std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
            bool valid = i + static_cast<std::size_t>(length) <= text.size() && lead < 0xF8 &&
                         (lead < 0x80 || lead >= 0xC0);
            for (int k = 1; valid && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
                valid = (next & 0xC0) == 0x80;
                point = (point << 6) | (next & 0x3F);
            }
            EXPECT_TRUE(valid) << "malformed UTF-8 in: " << text;
            if (!valid) break;
            if (point != '\n') points.insert(point);
            i += static_cast<std::size_t>(length);
        }
    }
    return points;
}

std::vector<std::uint32_t> missing_glyphs(TTF_Font* font, const std::set<std::uint32_t>& points) {
    std::vector<std::uint32_t> missing;
    for (auto point : points) {
        if (!TTF_GlyphIsProvided32(font, point)) missing.push_back(point);
    }
    return missing;
}

std::string describe(const std::vector<std::uint32_t>& points) {
    std::string out;
    char buffer[16];
    for (auto point : points) {
        std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(point));
        out += buffer;
    }
    return out;
}

TEST(FontCoverageTest, EveryShownCharacterHasAGlyph) {
    const auto points = code_points(every_shown_text());
    // Hangul syllables, Latin letters, digits and punctuation at the least.
    ASSERT_GT(points.size(), 300u);

    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    SDL_RWops* memory =
        SDL_RWFromConstMem(family_default_font, static_cast<int>(family_default_font_size));
    platform::FontHandle built_in(TTF_OpenFontRW(memory, 1, 34));
    ASSERT_TRUE(built_in);
    EXPECT_EQ(describe(missing_glyphs(built_in.get(), points)), "") << "built-in font";

    auto chosen = platform::load_ui_font(34);
    EXPECT_EQ(describe(missing_glyphs(chosen.get(), points)), "")
        << "chosen font: " << TTF_FontFaceFamilyName(chosen.get());
}

}  // namespace
