// The bounded least-recently-used stores behind TextCache, and the process-wide instance.
#include "family/ui/text_cache.h"

#include <functional>
#include <utility>

#include "platform/ui_font.h"

namespace family {

namespace {

TextCache::FontState font_state(TTF_Font* font) {
    return {font,
            TTF_GetFontStyle(font),
            TTF_GetFontOutline(font),
            TTF_GetFontHinting(font),
            TTF_GetFontKerning(font),
            TTF_FontHeight(font)};
}

std::uint32_t pack(Color color) {
    return (std::uint32_t{color.r} << 24) | (std::uint32_t{color.g} << 16) |
           (std::uint32_t{color.b} << 8) | color.a;
}

std::size_t surface_bytes(const SDL_Surface* surface) {
    return static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
}

// A second reference to a surface the cache keeps.
SurfacePtr share(SDL_Surface* surface) {
    ++surface->refcount;
    return SurfacePtr(surface);
}

template <class Lru>
typename Lru::Entry* find_entry(Lru& lru, const TextCache::Key& key) {
    auto found = lru.index.find(key);
    if (found == lru.index.end()) return nullptr;
    lru.order.splice(lru.order.begin(), lru.order, found->second);
    return &*found->second;
}

template <class Lru, class Value>
void insert_entry(Lru& lru, TextCache::Key key, Value value) {
    lru.order.emplace_front(std::move(key), std::move(value));
    lru.index[lru.order.front().first] = lru.order.begin();
}

template <class Lru>
void pop_oldest(Lru& lru) {
    lru.index.erase(lru.order.back().first);
    lru.order.pop_back();
}

}  // namespace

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
    mix(key.extra);
    return hash;
}

TextCache::TextCache(std::size_t max_texts, std::size_t max_text_bytes, std::size_t max_wraps)
    : m_max_texts(max_texts), m_max_text_bytes(max_text_bytes), m_max_wraps(max_wraps) {
    platform::add_font_close_listener(this, &TextCache::on_font_closed);
}

TextCache::~TextCache() {
    platform::remove_font_close_listener(this);
}

void TextCache::on_font_closed(void* owner, TTF_Font* font) {
    static_cast<TextCache*>(owner)->forget_font(font);
}

SurfacePtr TextCache::render(TTF_Font* font, std::string_view text, Color color) {
    // SDL_ttf returns no surface for an empty text; that is "nothing drawn", not an error.
    if (!font || text.empty()) return nullptr;
    const SDL_Color fg{color.r, color.g, color.b, color.a};
    if (!m_enabled) {
        ++m_render_calls;
        return SurfacePtr(TTF_RenderUTF8_Blended(font, std::string(text).c_str(), fg));
    }

    Key key{font_state(font), pack(color), std::string(text)};
    if (auto* entry = find_entry(m_texts, key)) {
        return entry->second ? share(entry->second.get()) : nullptr;
    }
    ++m_render_calls;
    SurfacePtr rendered(TTF_RenderUTF8_Blended(font, key.text.c_str(), fg));
    // A failed render is remembered too, so that it is not retried every frame.
    SurfacePtr result = rendered ? share(rendered.get()) : nullptr;
    if (rendered) m_text_bytes += surface_bytes(rendered.get());
    insert_entry(m_texts, std::move(key), std::move(rendered));
    trim_texts();
    return result;
}

void TextCache::trim_texts() {
    // The newest entry stays even when it alone is over the byte budget.
    while (m_texts.size() > 1 &&
           (m_texts.size() > m_max_texts || m_text_bytes > m_max_text_bytes)) {
        if (const auto& oldest = m_texts.order.back().second)
            m_text_bytes -= surface_bytes(oldest.get());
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

void TextCache::forget_font(TTF_Font* font) {
    for (auto it = m_texts.order.begin(); it != m_texts.order.end();) {
        if (it->first.font.font != font) {
            ++it;
            continue;
        }
        if (it->second) m_text_bytes -= surface_bytes(it->second.get());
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

TextCache& text_cache() {
    static TextCache cache;
    return cache;
}

}  // namespace family
