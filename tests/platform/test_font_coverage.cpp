// Every character the game can put on screen has a glyph in the built-in font and in the font
// the chain opens on this machine, so that no text ever shows as empty boxes. The browser
// build's font, cut down to the game's texts, covers them too and lays them out exactly as the
// whole font does, so the boxes the module measures are the ones the page fills.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "karubin/constants.h"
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
    for (const auto& [name, field] : family::ENGINE_TEXT_FIELDS) {
        texts.push_back((karubin::engine_texts().*field).value);
    }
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

[[maybe_unused]] platform::FontHandle open_built_in(int size) {
    SDL_RWops* memory =
        SDL_RWFromConstMem(family_default_font, static_cast<int>(family_default_font_size));
    return platform::FontHandle(TTF_OpenFontRW(memory, 1, size));
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Whether two renderings are the same picture, pixel for pixel.
[[maybe_unused]] bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const auto row_bytes = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        const auto* row_a = static_cast<const unsigned char*>(a->pixels) + y * a->pitch;
        const auto* row_b = static_cast<const unsigned char*>(b->pixels) + y * b->pitch;
        if (std::memcmp(row_a, row_b, row_bytes) != 0) return false;
    }
    return true;
}

TEST(FontCoverageTest, BrowserFontShowsAndMeasuresEveryTextAsTheWholeFont) {
#ifndef KARUBIN_WEB_FONT
    GTEST_SKIP() << "the browser build's font is made only where python3-fonttools is installed";
#else
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    const auto texts = every_shown_text();
    const auto points = code_points(texts);
    // The browser's screen is 1440 x 900; the prompt is fitted down from the large size.
    const family::FontSizes sizes = karubin::font_sizes_for_height(900);
    for (const int size : {sizes.small, sizes.medium, sizes.large, 20}) {
        SCOPED_TRACE("size " + std::to_string(size));
        platform::FontHandle whole = open_built_in(size);
        platform::FontHandle cut(TTF_OpenFont(KARUBIN_WEB_FONT, size));
        ASSERT_TRUE(whole && cut) << TTF_GetError();
        EXPECT_EQ(describe(missing_glyphs(cut.get(), points)), "");
        // The font's licence keeps its names for the original; a modified copy is renamed.
        EXPECT_EQ(std::strstr(TTF_FontFaceFamilyName(cut.get()), "Nanum"), nullptr)
            << TTF_FontFaceFamilyName(cut.get());
        EXPECT_EQ(TTF_FontHeight(cut.get()), TTF_FontHeight(whole.get()));
        EXPECT_EQ(TTF_FontAscent(cut.get()), TTF_FontAscent(whole.get()));
        EXPECT_EQ(TTF_FontLineSkip(cut.get()), TTF_FontLineSkip(whole.get()));
        for (const auto& text : texts) {
            int whole_w = 0, whole_h = 0, cut_w = 0, cut_h = 0;
            ASSERT_EQ(TTF_SizeUTF8(whole.get(), text.c_str(), &whole_w, &whole_h), 0);
            ASSERT_EQ(TTF_SizeUTF8(cut.get(), text.c_str(), &cut_w, &cut_h), 0);
            EXPECT_EQ(cut_w, whole_w) << text;
            EXPECT_EQ(cut_h, whole_h) << text;
            if (size != sizes.medium) continue;
            const SDL_Color ink{48, 50, 62, 255};
            Surface whole_picture(TTF_RenderUTF8_Blended(whole.get(), text.c_str(), ink));
            Surface cut_picture(TTF_RenderUTF8_Blended(cut.get(), text.c_str(), ink));
            ASSERT_TRUE(whole_picture && cut_picture) << text;
            EXPECT_TRUE(same_pixels(whole_picture.get(), cut_picture.get())) << text;
        }
    }
#endif
}

}  // namespace
