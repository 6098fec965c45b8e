// Greedy word wrapping by measured width, and wrapped text centred in a rectangle. Wrap results
// and rendered lines come from the shared text cache.
#include "family/drawing/text_wrap.h"

#include <algorithm>

#include "family/drawing/text_cache.h"

namespace family {

namespace {

// Breaks text into paragraphs at newlines and packs the words of each into lines as long as the
// measured width allows. Drawing first gets the wrapped lines, then an image for each, and stacks
// them down the rectangle. Any stretch of white space counts as one break, so leading, trailing
// and doubled spaces do not survive.
bool is_white_space(char c) {
    // ASCII only: the bytes of multi-byte UTF-8 sequences are never white space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The words are views into the caller's text and must not outlive it.
std::vector<std::string_view> split_words(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && is_white_space(paragraph[i])) ++i;
        const std::size_t start = i;
        while (i < paragraph.size() && !is_white_space(paragraph[i])) ++i;
        if (i > start) words.push_back(paragraph.substr(start, i - start));
    }
    return words;
}

// Without a font, or when measuring fails, nothing fits and each word gets its own line.
bool fits(TTF_Font* font, const std::string& line, int max_width) {
    int width = 0;
    if (!font || TTF_SizeUTF8(font, line.c_str(), &width, nullptr) != 0) return false;
    return width <= max_width;
}

std::vector<std::string> wrap_uncached(std::string_view text, TTF_Font* font, int max_width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto words = split_words(paragraph);
        if (words.empty()) {
            // Blank paragraphs keep their height: "a\n" gives "a" and an empty line, and an empty
            // text gives one empty line.
            lines.emplace_back();
        } else {
            // The first word of a line is never measured, so a word wider than max_width stands
            // alone, unbroken.
            std::string current(words.front());
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string candidate = current + " ";
                candidate += words[i];
                if (fits(font, candidate, max_width)) {
                    current = std::move(candidate);
                } else {
                    lines.push_back(std::move(current));
                    current = std::string(words[i]);
                }
            }
            lines.push_back(std::move(current));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, TTF_Font* font, int max_width) {
    auto& cache = text_cache();
    if (auto cached = cache.find_wrap(font, text, max_width)) return std::move(*cached);
    auto lines = wrap_uncached(text, font, max_width);
    cache.store_wrap(font, text, max_width, lines);
    return lines;
}

void draw_wrapped_text(SDL_Surface* target, std::string_view text, TTF_Font* font,
                       core::Color color, core::Rect rect, int line_gap, std::string_view align) {
    if (!target || !font) return;
    const auto lines = wrap_text(text, font, rect.w);
    const int line_height = TTF_FontLineSkip(font) + line_gap;
    // The last line has no gap after it: three lines with a skip of 20 and a gap of 4 take 3 * 24
    // - 4 = 68. In a height of 100 they start 16 down; text taller than the rectangle starts at
    // its top and runs past the bottom.
    const int total_height = static_cast<int>(lines.size()) * line_height - line_gap;
    int y = rect.y + std::max(0, (rect.h - total_height) / 2);
    for (const auto& line : lines) {
        // An empty line has no image but still moves y down.
        if (auto image = text_cache().image(font, line, color)) {
            const core::Rect at = align == "left"
                                      ? core::Rect::with_topleft(rect.x, y, image->w(), image->h())
                                      : core::Rect::with_center(rect.centerx(), y + image->h() / 2,
                                                                image->w(), image->h());
            image->draw(target, at.x, at.y);
        }
        y += line_height;
    }
}

}  // namespace family
