// Drawing rendered texts, the bounded least-recently-used stores behind TextCache, and the
// process-wide instance.
#include "family/drawing/text_cache.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/ui_font.h"

namespace family {

namespace {

// Turns a font, a text and a colour into a stored image, and blends that image onto surfaces with
// little work per pixel. A request snapshots the font's state into a key and looks it up; on a
// miss it renders, stores and trims. Building a TextImage reduces the text to runs of visible
// pixels, which draw clips to the target and then either copies ready-made or blends afresh. Both
// stores pair a list in order of use with an index of iterators into it, so a change to one must
// be matched in the other, and for texts in the byte total too.
TextCache::FontState font_state(TTF_Font* font) {
    return {font,
            TTF_GetFontStyle(font),
            TTF_GetFontOutline(font),
            TTF_GetFontHinting(font),
            TTF_GetFontKerning(font),
            TTF_FontHeight(font),
            platform::font_size(font)};
}

// Puts red in the top byte and alpha in the lowest, so (0x11, 0x22, 0x33, 0xFF) becomes 0x112233FF
// and different colours never share a key.
std::uint32_t pack(core::Color color) {
    return (std::uint32_t{color.r} << 24) | (std::uint32_t{color.g} << 16) |
           (std::uint32_t{color.b} << 8) | color.a;
}

// A second reference to a surface the cache keeps.
SurfacePtr share(SDL_Surface* surface) {
    // SDL_FreeSurface only lowers the count until the last reference goes, so the image and the
    // caller can each free their own.
    ++surface->refcount;
    return SurfacePtr(surface);
}

template <class Lru>
typename Lru::Entry* find_entry(Lru& lru, const TextCache::Key& key) {
    auto found = lru.index.find(key);
    if (found == lru.index.end()) return nullptr;
    // Splicing moves the node to the front without invalidating iterators, so the index needs no
    // update.
    lru.order.splice(lru.order.begin(), lru.order, found->second);
    return &*found->second;
}

// The key must not be stored already: the old node would stay in the list with no index entry
// leading to it. Callers therefore try find_entry first.
template <class Lru, class Value>
void insert_entry(Lru& lru, TextCache::Key key, Value value) {
    lru.order.emplace_front(std::move(key), std::move(value));
    lru.index[lru.order.front().first] = lru.order.begin();
}

template <class Lru>
void pop_oldest(Lru& lru) {
    // The index entry goes first because its key is read from the list node. The list must not be
    // empty.
    lru.index.erase(lru.order.back().first);
    lru.order.pop_back();
}

// Gives the scan and the blending one layout, with alpha in the top byte. A failed conversion
// yields null, which image() treats as a failed render.
SurfacePtr as_argb(SurfacePtr surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace

// Finds the runs row by row. With pixels 3..5 and 10..12 covered, the gap of 4 is below JOIN_GAP
// and one run 3..13 results; a gap of 24 or more would start a second run.
TextImage::TextImage(SurfacePtr surface) : m_surface(as_argb(std::move(surface))) {
    if (!m_surface) return;
    // Runs of a row are joined across short transparent gaps: fewer, longer runs draw faster,
    // and a transparent pixel inside a run leaves the target as it is all the same.
    constexpr int JOIN_GAP = 24;
    const int w = m_surface->w;
    for (int y = 0; y < m_surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m_surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * m_surface->pitch);
        auto covered = [row](int x) { return (row[x] >> 24) != 0; };
        int x = 0;
        while (true) {
            while (x < w && !covered(x)) ++x;
            if (x >= w) break;
            const int start = x;
            int end = x;
            while (x < w) {
                if (covered(x)) {
                    // `end` moves only past covered pixels, so a gap that reaches the row's end or
                    // splits the run is left out of it.
                    end = ++x;
                    continue;
                }
                int gap_end = x;
                while (gap_end < w && !covered(gap_end)) ++gap_end;
                x = gap_end;
                if (gap_end >= w || gap_end - end >= JOIN_GAP) break;
            }
            m_runs.push_back({y, start, end, m_covered});
            m_covered += static_cast<std::size_t>(end - start);
        }
    }
}

// Nothing counted here changes after construction, so TextCache subtracts on removal exactly what
// it added on insertion.
std::size_t TextImage::bytes() const {
    const std::size_t surface_bytes = m_surface ? static_cast<std::size_t>(m_surface->pitch) *
                                                      static_cast<std::size_t>(m_surface->h)
                                                : 0;
    // m_over is counted at its full size from the start, before the first draw fills it.
    return surface_bytes + m_covered * sizeof(Uint32) + m_runs.size() * sizeof(Run);
}

// Accepts formats with three 8-bit colours in whole bytes and finds the byte left over. For
// ARGB8888 the colours fill 0x00FFFFFF, so the loop stops at rest = 24 with shifts 16, 8 and 0.
// For other formats the empty result sends draw to SDL's own blit.
std::optional<TextImage::Layout> TextImage::layout_of(const SDL_PixelFormat* format) {
    if (format->BytesPerPixel != 4 || format->Rloss || format->Gloss || format->Bloss)
        return std::nullopt;
    const Uint32 colour_bits = format->Rmask | format->Gmask | format->Bmask;
    for (int rest = 0; rest < 32; rest += 8) {
        const Uint32 byte = Uint32{0xFF} << rest;
        if ((colour_bits & byte) != 0) continue;
        if (format->Amask != 0 && format->Amask != byte) return std::nullopt;
        if (colour_bits != ~byte) return std::nullopt;
        return Layout{format->format, format->Rshift, format->Gshift, format->Bshift, rest};
    }
    return std::nullopt;
}

Uint32 TextImage::blend(Uint32 source, Uint32 under, const Layout& layout) {
    const Uint32 a = source >> 24;
    if (a == 0) return under;
    const Uint32 sr = (source >> 16) & 0xFF, sg = (source >> 8) & 0xFF, sb = source & 0xFF;
    // The formula below would turn an opaque 255 into 255 * 255 >> 8 = 254, so full cover is
    // copied instead.
    if (a == 255) {
        return (sr << layout.r) | (sg << layout.g) | (sb << layout.b) |
               (Uint32{0xFF} << layout.rest);
    }
    const Uint32 na = 255 - a;
    // For s = 200, a = 128, d = 100 this gives 100 + 49 = 149. The two weights add up to 255, so
    // the sum is at most 254 and cannot carry into the next channel.
    auto mix = [a, na](Uint32 s, Uint32 d) { return ((s * a) >> 8) + ((d * na) >> 8); };
    return (mix(sr, (under >> layout.r) & 0xFF) << layout.r) |
           (mix(sg, (under >> layout.g) & 0xFF) << layout.g) |
           (mix(sb, (under >> layout.b) & 0xFF) << layout.b) |
           (mix(255, (under >> layout.rest) & 0xFF) << layout.rest);
}

const Uint32* TextImage::source_row(int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m_surface->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * m_surface->pitch);
}

// Fills all the runs, also those clipped away in the current draw, because a later draw may show
// them.
void TextImage::refill(Uint32 under, const Layout& layout) {
    m_layout = layout;
    m_under = under;
    m_over.resize(m_covered);
    for (const Run& run : m_runs) {
        const Uint32* source = source_row(run.y);
        for (int x = run.x0; x < run.x1; ++x) {
            m_over[run.first + static_cast<std::size_t>(x - run.x0)] =
                blend(source[x], under, layout);
        }
    }
}

std::size_t TextImage::blend_span(Uint32* out, const Uint32* source, std::size_t first, int count,
                                  std::optional<Uint32>& missed) const {
    const Uint32 known = m_under;  // a local: stores to `out` cannot change it
    const Uint32* over = m_over.data() + first;
    // Mostly the whole span lies on the known colour: one branch-free check, then a copy.
    Uint32 differs = 0;
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        differs |=
            (out[k] ^ known) | (out[k + 1] ^ known) | (out[k + 2] ^ known) | (out[k + 3] ^ known);
    }
    for (; k < count; ++k) differs |= out[k] ^ known;
    // Zero only if every pixel equalled the known colour, unused or alpha byte included. An empty
    // span also ends here, copying nothing.
    if (differs == 0) {
        std::memcpy(out, over, static_cast<std::size_t>(count) * sizeof(Uint32));
        return 0;
    }
    std::size_t misses = 0;
    for (k = 0; k < count; ++k) {
        const Uint32 under = out[k];
        if (under == known) {
            out[k] = over[k];
        } else {
            out[k] = blend(source[k], under, m_layout);
            ++misses;
            if (!missed) missed = under;
        }
    }
    return misses;
}

void TextImage::draw(SDL_Surface* target, int x, int y, std::optional<KnownFill> known) {
    if (!target || !m_surface) return;
    const auto layout = layout_of(target->format);
    // The blit comes before the lock below, as SDL does not allow blitting to a locked surface.
    if (!layout) {
        SDL_Rect place{x, y, m_surface->w, m_surface->h};
        SDL_BlitSurface(m_surface.get(), nullptr, target, &place);
        return;
    }
    const SDL_Rect& clip = target->clip_rect;
    if (known && !SDL_IntersectRect(&known->area, &clip, &known->area)) known.reset();
    const bool must_lock = SDL_MUSTLOCK(target);
    if (must_lock && SDL_LockSurface(target) != 0) return;

    // The direct copy further down is right only if m_over was prepared for exactly this colour
    // and format. Before the first draw the format does not match.
    if (known && (m_layout.format != layout->format || m_under != known->pixel ||
                  m_over.size() != m_covered)) {
        refill(known->pixel, *layout);
    }
    std::size_t drawn = 0;
    std::size_t misses = 0;
    std::optional<Uint32> missed;
    for (const Run& run : m_runs) {
        const int row = y + run.y;
        if (row < clip.y || row >= clip.y + clip.h) continue;
        // Columns are the target's from here on. With x = 10, a run 5..20 and a clip of 18..28,
        // columns 18..28 are drawn, starting at index run.first + 3 in m_over.
        const int from = std::max(x + run.x0, clip.x);
        const int to = std::min(x + run.x1, clip.x + clip.w);
        if (from >= to) continue;
        Uint32* pixels = reinterpret_cast<Uint32*>(
            static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(row) * target->pitch);
        // Blended over the colour found under the first pixel drawn, until another colour
        // proves more common.
        if (m_layout.format != layout->format || m_over.size() != m_covered) {
            refill(pixels[from], *layout);
        }
        auto first_of = [&](int column) {
            return run.first + static_cast<std::size_t>(column - x - run.x0);
        };
        const Uint32* source = source_row(run.y);
        auto source_at = [&](int column) { return source + (column - x); };
        drawn += static_cast<std::size_t>(to - from);
        // Where the caller vouches for the colour underneath, the prepared pixels are written
        // without reading the target (reading back freshly filled memory is the slow part).
        int known_from = to;
        // Splits the run into blended, copied and blended parts. For columns 18..28 and a known
        // area of 20..25 these are 18..20, 20..25 and 25..28. Without a known area on this row the
        // first part takes the whole run and the others are empty.
        int known_to = to;
        if (known && row >= known->area.y && row < known->area.y + known->area.h) {
            known_from = std::clamp(known->area.x, from, to);
            known_to = std::clamp(known->area.x + known->area.w, known_from, to);
        }
        misses +=
            blend_span(pixels + from, source_at(from), first_of(from), known_from - from, missed);
        std::memcpy(pixels + known_from, m_over.data() + first_of(known_from),
                    static_cast<std::size_t>(known_to - known_from) * sizeof(Uint32));
        misses += blend_span(pixels + known_to, source_at(known_to), first_of(known_to),
                             to - known_to, missed);
    }
    if (must_lock) SDL_UnlockSurface(target);
    // Prepares the next draw for the first other colour met, if more than half of the pixels
    // missed: 51 of 100 switch, 50 do not. A caller's known colour stays prepared.
    if (!known && missed && 2 * misses > drawn) refill(*missed, *layout);
}

// Mixes in every field that Key's equality compares. Equal keys must hash alike, so nothing may be
// added here that equality ignores.
std::size_t TextCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>{}(key.text);
    auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    mix(std::hash<const void*>{}(key.font.font));
    mix(static_cast<std::size_t>(key.font.style));
    mix(static_cast<std::size_t>(key.font.outline));
    mix(static_cast<std::size_t>(key.font.hinting));
    mix(static_cast<std::size_t>(key.font.kerning));
    mix(static_cast<std::size_t>(key.font.height));
    mix(static_cast<std::size_t>(key.font.size));
    mix(key.extra);
    return hash;
}

TextCache::TextCache(std::size_t max_texts, std::size_t max_text_bytes, std::size_t max_wraps)
    : m_max_texts(max_texts), m_max_text_bytes(max_text_bytes), m_max_wraps(max_wraps) {
    // The listener holds this object's address, so the destructor has to remove it.
    platform::add_font_close_listener(this, &TextCache::on_font_closed);
}

TextCache::~TextCache() {
    platform::remove_font_close_listener(this);
}

void TextCache::on_font_closed(void* owner, TTF_Font* font) {
    static_cast<TextCache*>(owner)->forget_font(font);
}

std::shared_ptr<TextImage> TextCache::image(TTF_Font* font, std::string_view text,
                                            core::Color color) {
    // SDL_ttf returns no surface for an empty text; that is "nothing drawn", not an error.
    if (!font || text.empty()) return nullptr;
    const SDL_Color fg{color.r, color.g, color.b, color.a};
    auto make = [&](const char* c_text) -> std::shared_ptr<TextImage> {
        ++m_render_calls;
        SurfacePtr rendered(TTF_RenderUTF8_Blended(font, c_text, fg));
        if (!rendered) return nullptr;
        auto made = std::make_shared<TextImage>(std::move(rendered));
        return made->surface() ? made : nullptr;
    };
    // The copy supplies the terminating null that a string_view need not have.
    if (!m_enabled) return make(std::string(text).c_str());

    Key key{font_state(font), pack(color), std::string(text)};
    // The entry may hold nullptr, a remembered failure, and is returned as such.
    if (auto* entry = find_entry(m_texts, key)) return entry->second;
    // A failed render is remembered too, so that it is not retried every frame.
    auto made = make(key.text.c_str());
    if (made) m_text_bytes += made->bytes();
    insert_entry(m_texts, std::move(key), made);
    trim_texts();
    return made;
}

SurfacePtr TextCache::render(TTF_Font* font, std::string_view text, core::Color color) {
    auto made = image(font, text, color);
    return made ? share(made->surface()) : nullptr;
}

void TextCache::trim_texts() {
    // The newest entry stays even when it alone is over the byte budget.
    while (m_texts.size() > 1 &&
           (m_texts.size() > m_max_texts || m_text_bytes > m_max_text_bytes)) {
        // Remembered failures hold no image and were never added to the byte total.
        if (const auto& oldest = m_texts.order.back().second) m_text_bytes -= oldest->bytes();
        pop_oldest(m_texts);
    }
}

std::optional<std::vector<std::string>> TextCache::find_wrap(TTF_Font* font, std::string_view text,
                                                             int max_width) {
    if (!m_enabled || !font) return std::nullopt;
    Key key{font_state(font), static_cast<std::uint32_t>(max_width), std::string(text)};
    if (auto* entry = find_entry(m_wraps, key)) return entry->second;
    return std::nullopt;
}

void TextCache::store_wrap(TTF_Font* font, std::string_view text, int max_width,
                           std::vector<std::string> lines) {
    if (!m_enabled || !font || m_max_wraps == 0) return;
    Key key{font_state(font), static_cast<std::uint32_t>(max_width), std::string(text)};
    // A list stored again replaces the old one in place, and the lookup has already made it the
    // newest.
    if (auto* entry = find_entry(m_wraps, key)) {
        entry->second = std::move(lines);
        return;
    }
    insert_entry(m_wraps, std::move(key), std::move(lines));
    while (m_wraps.size() > m_max_wraps) pop_oldest(m_wraps);
}

void TextCache::set_enabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) clear();
}

void TextCache::clear() {
    m_texts.index.clear();
    m_texts.order.clear();
    m_wraps.index.clear();
    m_wraps.order.clear();
    m_text_bytes = 0;
}

// Matches by address alone, since one font can have entries under several styles and sizes.
// Entries left behind could be hit by a later font opened at the same address.
void TextCache::forget_font(TTF_Font* font) {
    for (auto it = m_texts.order.begin(); it != m_texts.order.end();) {
        if (it->first.font.font != font) {
            ++it;
            continue;
        }
        if (it->second) m_text_bytes -= it->second->bytes();
        m_texts.index.erase(it->first);
        it = m_texts.order.erase(it);
    }
    for (auto it = m_wraps.order.begin(); it != m_wraps.order.end();) {
        if (it->first.font.font != font) {
            ++it;
            continue;
        }
        m_wraps.index.erase(it->first);
        it = m_wraps.order.erase(it);
    }
}

// Built on the first call, which is also when it registers for font closings.
TextCache& text_cache() {
    static TextCache cache;
    return cache;
}

}  // namespace family
