// Opening the UI font: the resource files first, then the system's Korean family, then the
// font built into the program, so that a usable font with Hangul is always the result.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace platform {

struct TtfFontCloser {
    void operator()(TTF_Font* font) const;
};
// An open SDL_ttf font, owned by whoever asked for it.
using FontHandle = std::unique_ptr<TTF_Font, TtfFontCloser>;

// The first font file candidate under the resource base that exists, if any.
std::optional<std::filesystem::path> get_font_path();
// The system family for this platform, in its normalised name ("notosanscjkkr" on Linux).
std::string get_font_name();
// Always an open font at `size` pixels, showing Hangul; each call opens a new font. Throws
// std::runtime_error only if the built-in font cannot be opened.
FontHandle load_ui_font(int size);
// Draws an open font at another pixel size from now on (the same face, so no second copy of
// its tables); false, with the font unchanged, if FreeType refuses the size.
bool set_font_size(TTF_Font* font, int size);
// The size a font from load_ui_font was opened at or last set to by set_font_size; 0 for a
// font opened any other way.
int font_size(const TTF_Font* font);

// Caches keyed by a font's address register here, so that they drop their entries before a
// FontHandle closes that font and the address can be reused by another font. A font closed
// with TTF_CloseFont directly is not announced. Single-threaded, like all drawing.
using FontCloseListener = void (*)(void* owner, TTF_Font* font);
void add_font_close_listener(void* owner, FontCloseListener listener);
void remove_font_close_listener(void* owner);

}  // namespace platform
