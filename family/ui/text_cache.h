// A bounded cache of rendered texts and wrapped line lists, so that a frame whose texts did
// not change blits stored images instead of rasterising glyphs again. The pictures are the
// same with or without it: every entry is exactly what SDL_ttf made for its key.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "family/core/color.h"

namespace family {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// One reference to a surface; a cached surface stays alive while a caller holds it, also when
// the cache drops or replaces the entry meanwhile.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class TextCache {
public:
    static constexpr std::size_t DEFAULT_MAX_TEXTS = 256;
    static constexpr std::size_t DEFAULT_MAX_TEXT_BYTES = std::size_t{32} << 20;
    static constexpr std::size_t DEFAULT_MAX_WRAPS = 256;

    explicit TextCache(std::size_t max_texts = DEFAULT_MAX_TEXTS,
                       std::size_t max_text_bytes = DEFAULT_MAX_TEXT_BYTES,
                       std::size_t max_wraps = DEFAULT_MAX_WRAPS);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` rendered blended (antialiased, transparent background) in `color`; nullptr for an
    // empty text or when SDL_ttf renders nothing.
    SurfacePtr render(TTF_Font* font, std::string_view text, Color color);

    // Wrapped line lists, keyed like the texts by font, text and width.
    std::optional<std::vector<std::string>> find_wrap(TTF_Font* font, std::string_view text,
                                                      int max_width);
    void store_wrap(TTF_Font* font, std::string_view text, int max_width,
                    std::vector<std::string> lines);

    // Disabled, the cache holds nothing and every call renders anew.
    void set_enabled(bool enabled);
    bool enabled() const { return m_enabled; }
    void clear();
    // Drops every entry of a font about to be closed. Fonts closed through platform::FontHandle
    // are announced automatically; a font closed with TTF_CloseFont must be forgotten first.
    void forget_font(TTF_Font* font);

    std::size_t text_count() const { return m_texts.size(); }
    std::size_t text_bytes() const { return m_text_bytes; }
    std::size_t wrap_count() const { return m_wraps.size(); }
    // How many texts SDL_ttf actually rendered through this cache since it was made.
    std::size_t render_calls() const { return m_render_calls; }

    // What besides the address decides a font's output: a font whose style or size is changed
    // in place renders differently and must not hit entries made before.
    struct FontState {
        TTF_Font* font = nullptr;
        int style = 0;
        int outline = 0;
        int hinting = 0;
        int kerning = 0;
        int height = 0;
        friend bool operator==(const FontState&, const FontState&) = default;
    };
    struct Key {
        FontState font;
        std::uint32_t extra = 0;  // the colour for texts, the width for wrapped lists
        std::string text;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

private:
    template <class Value>
    struct Lru {
        using Entry = std::pair<Key, Value>;
        std::list<Entry> order;  // most recently used first
        std::unordered_map<Key, typename std::list<Entry>::iterator, KeyHash> index;
        std::size_t size() const { return order.size(); }
    };

    static void on_font_closed(void* owner, TTF_Font* font);
    void trim_texts();

    Lru<SurfacePtr> m_texts;
    Lru<std::vector<std::string>> m_wraps;
    std::size_t m_max_texts;
    std::size_t m_max_text_bytes;
    std::size_t m_max_wraps;
    std::size_t m_text_bytes = 0;
    std::size_t m_render_calls = 0;
    bool m_enabled = true;
};

// The cache the family's drawing shares: the drawing helpers (draw_button, wrap_text,
// draw_wrapped_text) and the canvas renderer all go through it. One per process, used from the
// drawing thread only; tests disable or clear it to compare with uncached drawing.
TextCache& text_cache();

}  // namespace family
