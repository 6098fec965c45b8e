// The resource base, the font file candidates and the three stages of the UI font chain,
// exercised with real font files in a temporary resource base.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource_paths.h"
#include "platform/system_font.h"
#include "platform/ui_font.h"
#include "tests/support/temp_dir.h"

extern const unsigned char family_default_font[];
extern const std::size_t family_default_font_size;

namespace fs = std::filesystem;

namespace {

std::string family_of(TTF_Font* font) {
    const char* name = TTF_FontFaceFamilyName(font);
    return name ? name : "";
}

bool shows_hangul(TTF_Font* font) {
    for (Uint32 ch : {0xAC00u, 0xD7A3u, 0xC18Du}) {
        if (!TTF_GlyphIsProvided32(font, ch)) return false;
    }
    return true;
}

// The family name of the built-in font, read from the embedded bytes themselves.
std::string default_family() {
    if (!TTF_WasInit()) TTF_Init();
    SDL_RWops* memory =
        SDL_RWFromConstMem(family_default_font, static_cast<int>(family_default_font_size));
    platform::FontHandle font(TTF_OpenFontRW(memory, 1, 20));
    return font ? family_of(font.get()) : "";
}

// Each test gets an empty resource base of its own; the previous base comes back afterwards.
class FontChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0);
        }
        m_previous_base = platform::resource_base();
        platform::set_resource_base(m_base);
        m_system = platform::find_system_font(platform::get_font_name());
    }
    void TearDown() override { platform::set_resource_base(m_previous_base); }

    fs::path at(const std::string& relative) const { return m_base / relative; }
    void make_parent(const fs::path& path) const { fs::create_directories(path.parent_path()); }
    void write_garbage(const std::string& relative) const {
        make_parent(at(relative));
        std::ofstream(at(relative)) << "this is not a font, only some text\n";
    }
    // A link to a real font file: only existence and contents matter to the chain.
    void link_font(const std::string& relative, const fs::path& target) const {
        make_parent(at(relative));
        fs::create_symlink(target, at(relative));
    }
    // The system's Korean collection; its first face is a different family than the one the
    // system stage picks, so the stage that opened a font can be told from its family.
    std::optional<fs::path> collection() const {
        if (!m_system) return std::nullopt;
        return m_system->path;
    }
    std::string first_face_family(const fs::path& file) const {
        platform::FontHandle font(TTF_OpenFont(file.string().c_str(), 20));
        return font ? family_of(font.get()) : "";
    }
    // Which family load_ui_font ends on when the file stage fails or finds nothing.
    std::string fallback_family() const {
        if (!m_system) return default_family();
        platform::FontHandle font(
            TTF_OpenFontIndex(m_system->path.string().c_str(), 20, m_system->face_index));
        return font ? family_of(font.get()) : "";
    }

    fs::path m_previous_base;
    test_support::TempDir m_temp;
    fs::path m_base = m_temp.path();
    std::optional<platform::SystemFontFile> m_system;
};

TEST_F(FontChainTest, ResourcePathsJoinTheBase) {
    EXPECT_EQ(platform::get_resource_path("assets/icons/a.png"),
              m_base / "assets" / "icons" / "a.png");
    EXPECT_EQ(platform::get_resource_path("malgun.ttf"), m_base / "malgun.ttf");
    EXPECT_FALSE(fs::exists(platform::get_resource_path("malgun.ttf")));
}

TEST_F(FontChainTest, FontPathIsTheFirstExistingCandidate) {
    struct Case {
        std::vector<std::string> present;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{"NotoSansKR-VF.ttf"}, "NotoSansKR-VF.ttf"},
        {{"assets/fonts/NotoSansKR-VF.ttf"}, std::nullopt},
        {{"malgun.ttf", "NotoSansKR-VF.ttf"}, "malgun.ttf"},
        {{"assets/fonts/malgun.ttf", "malgun.ttf", "NotoSansKR-VF.ttf"}, "assets/fonts/malgun.ttf"},
        {{"assets/fonts/NotoSansKR-VF.ttf", "NotoSansKR-VF.ttf"}, "NotoSansKR-VF.ttf"},
    };
    for (const auto& c : cases) {
        for (const auto& file : c.present) write_garbage(file);
        const auto found = platform::get_font_path();
        if (c.expected) {
            EXPECT_EQ(found, at(*c.expected)) << c.present.size() << " files";
        } else {
            EXPECT_EQ(found, std::nullopt) << c.present.size() << " files";
        }
        for (const auto& file : c.present) fs::remove(at(file));
    }
}

TEST_F(FontChainTest, ADirectoryCountsAsAnExistingCandidateAndFallsThrough) {
    fs::create_directories(at("assets/fonts/malgun.ttf"));
    EXPECT_EQ(platform::get_font_path(), at("assets/fonts/malgun.ttf"));
    auto font = platform::load_ui_font(24);
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(font.get()), fallback_family());
}

TEST_F(FontChainTest, FileStageOpensTheFirstCandidate) {
    const auto file = collection();
    if (!file) GTEST_SKIP() << "no Korean system font to use as a font file";
    const std::string file_family = first_face_family(*file);
    ASSERT_NE(file_family, fallback_family());

    // Only in the base folder: found. The same file only inside assets/fonts: not found.
    link_font("NotoSansKR-VF.ttf", *file);
    EXPECT_EQ(family_of(platform::load_ui_font(24).get()), file_family);
    fs::remove(at("NotoSansKR-VF.ttf"));
    link_font("assets/fonts/NotoSansKR-VF.ttf", *file);
    EXPECT_EQ(family_of(platform::load_ui_font(24).get()), fallback_family());

    // assets/fonts/malgun.ttf wins over a base-folder malgun.ttf holding another font.
    link_font("assets/fonts/malgun.ttf", *file);
    std::ofstream(at("malgun.ttf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(family_default_font),
               static_cast<std::streamsize>(family_default_font_size));
    auto font = platform::load_ui_font(30);
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(font.get()), file_family);
    EXPECT_EQ(TTF_FontHeight(font.get()),
              TTF_FontHeight(platform::FontHandle(TTF_OpenFont(file->c_str(), 30)).get()));
}

TEST_F(FontChainTest, ACorruptFirstCandidateGoesStraightToTheSystemStage) {
    const auto file = collection();
    if (!file) GTEST_SKIP() << "no Korean system font to use as a font file";
    write_garbage("assets/fonts/malgun.ttf");
    link_font("malgun.ttf", *file);
    auto font = platform::load_ui_font(24);
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(font.get()), fallback_family());
    EXPECT_NE(family_of(font.get()), first_face_family(*file));
    EXPECT_TRUE(shows_hangul(font.get()));
}

TEST_F(FontChainTest, AFontFileWithoutHangulIsPassedOver) {
    const fs::path latin_only = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(latin_only)) GTEST_SKIP() << "DejaVu Sans is not installed";
    link_font("assets/fonts/malgun.ttf", latin_only);
    auto font = platform::load_ui_font(24);
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(font.get()), fallback_family());
    EXPECT_TRUE(shows_hangul(font.get()));
}

TEST_F(FontChainTest, EveryCallOpensAnIndependentFont) {
    auto first = platform::load_ui_font(28);
    auto second = platform::load_ui_font(28);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    first.reset();
    int width = 0;
    EXPECT_EQ(TTF_SizeUTF8(second.get(), "가나다", &width, nullptr), 0);
    EXPECT_GT(width, 0);
}

// The canvas draws every size with one face whose size it changes: each size must draw and
// measure exactly as a face opened at that size.
TEST_F(FontChainTest, AFontResizedInPlaceDrawsAsOneOpenedAtThatSize) {
    auto shared = platform::load_ui_font(24);
    ASSERT_TRUE(shared);
    EXPECT_EQ(platform::font_size(shared.get()), 24);
    const char* text = "가을 하늘 Ag 7";
    const SDL_Color ink{48, 50, 62, 255};
    for (const int size : {40, 17, 32, 24, 58}) {
        ASSERT_TRUE(platform::set_font_size(shared.get(), size));
        EXPECT_EQ(platform::font_size(shared.get()), size);
        auto opened = platform::load_ui_font(size);
        TTF_Font* fresh = opened.get();
        EXPECT_EQ(TTF_FontHeight(shared.get()), TTF_FontHeight(fresh)) << size;
        EXPECT_EQ(TTF_FontLineSkip(shared.get()), TTF_FontLineSkip(fresh)) << size;
        EXPECT_EQ(TTF_FontAscent(shared.get()), TTF_FontAscent(fresh)) << size;
        SDL_Surface* a = TTF_RenderUTF8_Blended(shared.get(), text, ink);
        SDL_Surface* b = TTF_RenderUTF8_Blended(fresh, text, ink);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w) << size;
        ASSERT_EQ(a->h, b->h) << size;
        bool same = true;
        for (int y = 0; y < a->h && same; ++y) {
            same = std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                               static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                               static_cast<std::size_t>(a->w) * 4) == 0;
        }
        EXPECT_TRUE(same) << "size " << size;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    TTF_Font* address = shared.get();
    shared.reset();
    EXPECT_EQ(platform::font_size(address), 0) << "a closed font's size is forgotten";
}

TEST(SystemFontTest, FindsTheExactKoreanFamilyOnly) {
    const auto korean = platform::find_system_font("notosanscjkkr");
    if (!korean) GTEST_SKIP() << "Noto Sans CJK KR is not installed";
    EXPECT_TRUE(fs::exists(korean->path));
    TTF_Init();
    platform::FontHandle font(
        TTF_OpenFontIndex(korean->path.string().c_str(), 20, korean->face_index));
    ASSERT_TRUE(font);
    EXPECT_EQ(family_of(font.get()), "Noto Sans CJK KR");
    EXPECT_TRUE(shows_hangul(font.get()));
    EXPECT_STREQ(TTF_FontFaceStyleName(font.get()), "Bold");

    // fontconfig answers every query with some font; a different family is no match, nor is
    // the right family when it cannot show Hangul.
    EXPECT_EQ(platform::find_system_font("nosuchfamilyanywhere"), std::nullopt);
    EXPECT_EQ(platform::find_system_font("dejavusans"), std::nullopt);
}

// With no system fonts at all (an empty fontconfig set-up, in a fresh process so that
// fontconfig reads it), the chain ends on the built-in font, which still shows Korean.
TEST(DefaultFontTest, NoKoreanSystemFontEndsOnTheBuiltInFont) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const fs::path config = fs::temp_directory_path() /
                                    ("karubin-empty-fonts-" + std::to_string(getpid()) + ".conf");
            std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            platform::set_resource_base(fs::temp_directory_path() / "karubin-no-such-base");
            const bool no_system_font = !platform::find_system_font(platform::get_font_name());
            auto font = platform::load_ui_font(32);
            fs::remove(config);
            SDL_Surface* text = TTF_RenderUTF8_Blended(font.get(), "속담", SDL_Color{0, 0, 0, 255});
            const bool ok = no_system_font && font && family_of(font.get()) == default_family() &&
                            shows_hangul(font.get()) && text && text->w > 0;
            SDL_FreeSurface(text);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DefaultFontTest, TheBuiltInFontIsABoldKoreanFace) {
    ASSERT_FALSE(default_family().empty());
    SDL_RWops* memory =
        SDL_RWFromConstMem(family_default_font, static_cast<int>(family_default_font_size));
    platform::FontHandle font(TTF_OpenFontRW(memory, 1, 24));
    ASSERT_TRUE(font);
    EXPECT_TRUE(shows_hangul(font.get()));
    EXPECT_STREQ(TTF_FontFaceStyleName(font.get()), "Bold");
}

}  // namespace
