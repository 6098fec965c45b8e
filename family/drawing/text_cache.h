// Rendered texts and how they are drawn, and a bounded cache of them and of wrapped line
// lists, so that a frame whose texts did not change blends stored images instead of
// rasterising glyphs again. The pictures are the same with or without the cache: every entry
// is exactly what SDL_ttf made for its key, drawn the same way.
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

#include "core/color.h"

namespace family {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// One reference to a surface; a cached surface stays alive while a caller holds it, also when
// the cache drops or replaces the entry meanwhile.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// One line of text rendered blended (ARGB, transparent background), ready to be drawn. On
// 32-bit targets it blends only its non-transparent pixels, keeps them blended over the
// colour it was last drawn on, and reuses those wherever the target still shows that colour
// (text mostly sits on a plain fill); any other pixel is blended afresh. Each pixel comes out
// as SDL's blend would make it: an opaque pixel replaces the target's, a transparent one
// leaves it alone, and a partly covering one gives (s * a >> 8) + (d * (255 - a) >> 8) in
// every channel, alpha (or the unused byte) taken as fully covered in the source.
class TextImage {
public:
    explicit TextImage(SurfacePtr surface);
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    SDL_Surface* surface() const { return m_surface.get(); }
    int w() const { return m_surface->w; }
    int h() const { return m_surface->h; }
    // Memory held, for the cache's budget.
    std::size_t bytes() const;

    // A promise that every pixel of `area` holds `pixel` (a value in the target's format), as
    // after filling it; those pixels are then written without being read first.
    struct KnownFill {
        SDL_Rect area;
        Uint32 pixel;
    };
    // Draws the image with its top-left corner at (x, y), within the target's clip rectangle.
    void draw(SDL_Surface* target, int x, int y, std::optional<KnownFill> known = std::nullopt);

private:
    struct Run {
        int y = 0;
        int x0 = 0;             // first column, inclusive
        int x1 = 0;             // last column, exclusive
        std::size_t first = 0;  // index of its first pixel in m_over
    };
    struct Layout {
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        int r = 0, g = 0, b = 0, rest = 0;  // bit shifts of the target's bytes
    };
    static std::optional<Layout> layout_of(const SDL_PixelFormat* format);
    static Uint32 blend(Uint32 source, Uint32 under, const Layout& layout);
    // A row of the rendered text, ARGB.
    const Uint32* source_row(int y) const;
    // Prepares m_over for another colour underneath.
    void refill(Uint32 under, const Layout& layout);
    // Blends `count` pixels of the runs, `source` in the rendered text and from index `first`
    // in m_over, onto `out`; returns how many did not lie on the prepared colour, and notes the
    // first such colour in `missed`.
    std::size_t blend_span(Uint32* out, const Uint32* source, std::size_t first, int count,
                           std::optional<Uint32>& missed) const;

    SurfacePtr m_surface;
    std::vector<Run> m_runs;
    std::size_t m_covered = 0;   // pixels in all runs
    std::vector<Uint32> m_over;  // the runs' pixels blended over m_under, in m_layout's format
    Uint32 m_under = 0;
    Layout m_layout;
};

class TextCache {
public:
    static constexpr std::size_t DEFAULT_MAX_TEXTS = 256;
    // Room for the texts of the fullest screen (the guide at 1440 x 900 holds about 3 MB):
    // screens are painted once into the host's still layer, so the cache only spares
    // rendering when a screen comes back.
    static constexpr std::size_t DEFAULT_MAX_TEXT_BYTES = std::size_t{4} << 20;
    static constexpr std::size_t DEFAULT_MAX_WRAPS = 256;

    explicit TextCache(std::size_t max_texts = DEFAULT_MAX_TEXTS,
                       std::size_t max_text_bytes = DEFAULT_MAX_TEXT_BYTES,
                       std::size_t max_wraps = DEFAULT_MAX_WRAPS);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` rendered blended (antialiased, transparent background) in `color`; nullptr for an
    // empty text or when SDL_ttf renders nothing. The image stays valid while held, also when
    // the cache drops it meanwhile.
    std::shared_ptr<TextImage> image(TTF_Font* font, std::string_view text, core::Color color);
    // The same image's surface alone.
    SurfacePtr render(TTF_Font* font, std::string_view text, core::Color color);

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
    // in place renders differently and must not hit entries made before. The size is known for
    // the UI font (platform::font_size); the height tells most other sizes apart.
    struct FontState {
        TTF_Font* font = nullptr;
        int style = 0;
        int outline = 0;
        int hinting = 0;
        int kerning = 0;
        int height = 0;
        int size = 0;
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

    Lru<std::shared_ptr<TextImage>> m_texts;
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
