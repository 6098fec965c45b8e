// The font-folder lookup behind the system font stage where no font service exists (Windows):
// a family is found by the name inside the file, among the file names given, in their order.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/system_font_folder.h"
#include "platform/utf8_path.h"

extern const unsigned char family_default_font[];
extern const std::size_t family_default_font_size;

namespace fs = std::filesystem;

namespace {

// The built-in font's family, lower case without spaces, read from its own bytes.
std::string built_in_family() {
    SDL_RWops* memory =
        SDL_RWFromConstMem(family_default_font, static_cast<int>(family_default_font_size));
    TTF_Font* font = TTF_OpenFontRW(memory, 1, 20);
    std::string family;
    if (font != nullptr && TTF_FontFaceFamilyName(font) != nullptr) {
        for (char c : std::string(TTF_FontFaceFamilyName(font))) {
            if (c != ' ') family += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (font != nullptr) TTF_CloseFont(font);
    return family;
}

class FontFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0);
        }
        std::random_device seed;
        m_root = fs::temp_directory_path() / ("karubin-fonts-" + std::to_string(seed()));
        ASSERT_TRUE(fs::create_directory(m_root));
        family = built_in_family();
        ASSERT_FALSE(family.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Lays out `files` (name -> "font", "text" or "folder") in a folder named `folder` (UTF-8).
    fs::path make_folder(const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& files) const {
        const fs::path dir = m_root / platform::path_from_utf8(folder);
        fs::create_directories(dir);
        for (const auto& [name, kind] : files) {
            const fs::path file = dir / platform::path_from_utf8(name);
            if (kind == "folder") {
                fs::create_directory(file);
            } else {
                std::ofstream out(file, std::ios::binary);
                if (kind == "font") {
                    out.write(reinterpret_cast<const char*>(family_default_font),
                              static_cast<std::streamsize>(family_default_font_size));
                } else {
                    out << "this is not a font\n";
                }
            }
        }
        return dir;
    }

    std::string family;

private:
    fs::path m_root;
};

TEST_F(FontFolderTest, FindsTheFirstListedFileOfTheFamily) {
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string_view> names;
        std::string expected;  // the file found, or "" for none
    };
    const std::vector<Case> cases{
        {"the only file", "one", {{"bold.ttf", "font"}}, {"bold.ttf"}, "bold.ttf"},
        {"bold listed first wins over regular",
         "order",
         {{"regular.ttf", "font"}, {"bold.ttf", "font"}},
         {"bold.ttf", "regular.ttf"},
         "bold.ttf"},
        {"missing names are passed over",
         "missing",
         {{"regular.ttf", "font"}},
         {"bold.ttf", "regular.ttf"},
         "regular.ttf"},
        {"a file that is not a font is passed over",
         "garbage",
         {{"bold.ttf", "text"}, {"regular.ttf", "font"}},
         {"bold.ttf", "regular.ttf"},
         "regular.ttf"},
        {"a folder of the name is passed over",
         "folder",
         {{"bold.ttf", "folder"}, {"regular.ttf", "font"}},
         {"bold.ttf", "regular.ttf"},
         "regular.ttf"},
        {"files not listed are never looked at",
         "unlisted",
         {{"other.ttf", "font"}},
         {"bold.ttf"},
         ""},
        {"a folder and file with Korean names",
         "글꼴 폴더",
         {{"굵은 글꼴.ttf", "font"}},
         {"굵은 글꼴.ttf"},
         "굵은 글꼴.ttf"},
    };
    for (const Case& c : cases) {
        const fs::path dir = make_folder(c.folder, c.files);
        const auto found = platform::find_family_in_folder(dir, family, c.names);
        if (c.expected.empty()) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->path, dir / platform::path_from_utf8(c.expected)) << c.what;
        EXPECT_EQ(found->face_index, 0) << c.what;
        // What was found opens, through the same UTF-8 path the font chain uses.
        TTF_Font* font =
            TTF_OpenFontIndex(platform::utf8_of(found->path).c_str(), 16, found->face_index);
        EXPECT_NE(font, nullptr) << c.what;
        if (font != nullptr) TTF_CloseFont(font);
    }
}

// A file named like the wanted family's own file but holding another family is not it: the
// caller then falls back to the built-in font instead of taking a look-alike.
TEST_F(FontFolderTest, AFileOfAnotherFamilyNeverCountsWhateverItsName) {
    const fs::path dir =
        make_folder("lookalike", {{"malgunbd.ttf", "font"}, {"malgun.ttf", "font"}});
    EXPECT_FALSE(
        platform::find_family_in_folder(dir, "malgungothic", {"malgunbd.ttf", "malgun.ttf"}));
    // The family name is compared without case or spaces, as the chain's names are written.
    std::string spaced;
    for (char c : family) spaced += std::string(1, static_cast<char>(std::toupper(c))) + " ";
    EXPECT_TRUE(platform::find_family_in_folder(dir, spaced, {"malgun.ttf"}));
}

TEST_F(FontFolderTest, NoFolderFindsNothing) {
    EXPECT_FALSE(platform::find_family_in_folder({}, family, {"bold.ttf"}));
    EXPECT_FALSE(
        platform::find_family_in_folder(make_folder("empty", {}) / "absent", family, {"bold.ttf"}));
}

}  // namespace
