// Fuzzes wrap_text with arbitrary bytes (invalid UTF-8, NUL, control characters) in the UI
// font at arbitrary sizes and widths: the lines keep every word in order, join words with one
// space, break a paragraph only where the next word would not fit, keep paragraphs apart, and
// the cached answer equals the uncached one.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "family/drawing/text_cache.h"
#include "family/drawing/text_wrap.h"
#include "platform/ui_font.h"

// fontconfig keeps its configuration for the life of the process by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

[[noreturn]] void fail(const std::string& what, std::string_view text) {
    std::fprintf(stderr, "%s (text of %zu bytes)\n", what.c_str(), text.size());
    std::abort();
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (is_space(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

bool fits(TTF_Font* font, const std::string& line, int max_width) {
    int width = 0;
    return TTF_SizeUTF8(font, line.c_str(), &width, nullptr) == 0 && width <= max_width;
}

TTF_Font* font_of_size(int size) {
    static std::map<int, platform::FontHandle> fonts;
    auto found = fonts.find(size);
    if (found == fonts.end()) found = fonts.emplace(size, platform::load_ui_font(size)).first;
    return found->second.get();
}

// One paragraph's lines: words in order, greedy breaks only.
void check_paragraph(TTF_Font* font, int max_width, std::string_view paragraph,
                     const std::vector<std::string>& lines) {
    const std::vector<std::string> words = words_of(paragraph);
    if (words.empty()) {
        if (lines.size() != 1 || !lines[0].empty())
            fail("a blank paragraph is not one empty line", paragraph);
        return;
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string> line_words = words_of(lines[k]);
        if (line_words.empty() || lines[k] != joined(line_words)) {
            fail("a line that is not its words joined by single spaces", paragraph);
        }
        for (const std::string& word : line_words) {
            if (next >= words.size() || words[next] != word)
                fail("words lost or reordered", paragraph);
            ++next;
        }
        if (line_words.size() > 1 && !fits(font, lines[k], max_width)) {
            fail("a line of several words is wider than the width", paragraph);
        }
        if (k + 1 < lines.size() && fits(font, lines[k] + " " + words[next], max_width)) {
            fail("a line broken before a word that fits", paragraph);
        }
    }
    if (next != words.size()) fail("words lost at the end", paragraph);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 600) return 0;  // the greedy fill measures once per word: keep runs quick
    FuzzedDataProvider input(data, size);
    const int font_size = input.ConsumeIntegralInRange(6, 72);
    const int max_width = input.ConsumeIntegralInRange(-16, 2000);
    const std::string text = input.ConsumeRemainingBytesAsString();
    TTF_Font* font = font_of_size(font_size);

    family::TextCache& cache = family::text_cache();
    cache.set_enabled(false);
    const std::vector<std::string> lines = family::wrap_text(text, font, max_width);
    cache.set_enabled(true);
    if (family::wrap_text(text, font, max_width) != lines ||
        family::wrap_text(text, font, max_width) != lines) {
        fail("the cached lines differ from the uncached ones", text);
    }
    if (lines.empty()) fail("no lines", text);

    // Paragraph by paragraph: each "\n"-separated part wraps on its own, in order.
    std::size_t line = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = std::string_view(text).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        const std::vector<std::string> alone = family::wrap_text(paragraph, font, max_width);
        if (line + alone.size() > lines.size() ||
            !std::equal(alone.begin(), alone.end(), lines.begin() + static_cast<long>(line))) {
            fail("a paragraph wraps differently inside the text than alone", text);
        }
        check_paragraph(font, max_width, paragraph, alone);
        line += alone.size();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (line != lines.size()) fail("lines beyond the paragraphs", text);
    return 0;
}
