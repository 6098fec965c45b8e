// The UI font chain: a font file under the resource base, the platform's Korean system family,
// and last the bold sans-serif font compiled into the program (NanumSquare Bold, SIL OFL).
#include "platform/ui_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/platform_info.h"
#include "platform/resource_paths.h"
#include "platform/system_font.h"
#include "platform/utf8_path.h"

extern const unsigned char family_default_font[];
extern const std::size_t family_default_font_size;

namespace platform {

namespace {

// 가, 힣 and 속: the first and last syllables and one from the middle of the block. A font
// that lacks them would draw every text as empty boxes.
constexpr std::array<Uint32, 3> HANGUL_PROBES{0xAC00, 0xD7A3, 0xC18D};

std::vector<std::pair<void*, FontCloseListener>>& close_listeners() {
    static std::vector<std::pair<void*, FontCloseListener>> listeners;
    return listeners;
}

// The sizes of the fonts load_ui_font opened, which SDL_ttf does not report.
std::unordered_map<const TTF_Font*, int>& font_sizes() {
    static std::unordered_map<const TTF_Font*, int> sizes;
    return sizes;
}

std::filesystem::path font_relative_path() {
    return std::filesystem::path("assets") / "fonts" / "malgun.ttf";
}

bool shows_hangul(TTF_Font* font) {
    return std::all_of(HANGUL_PROBES.begin(), HANGUL_PROBES.end(),
                       [font](Uint32 ch) { return TTF_GlyphIsProvided32(font, ch) != 0; });
}

// An opened font is kept only when it can show Korean; otherwise it is closed again.
FontHandle accept_korean(TTF_Font* font) {
    FontHandle handle(font);
    if (handle && !shows_hangul(handle.get())) handle.reset();
    return handle;
}

FontHandle open_file_stage(int size) {
    auto path = get_font_path();
    if (!path) return nullptr;
    return accept_korean(TTF_OpenFont(utf8_of(*path).c_str(), size));
}

FontHandle open_system_stage(int size) {
    auto found = find_system_font(get_font_name());
    if (!found) return nullptr;
    return accept_korean(TTF_OpenFontIndex(utf8_of(found->path).c_str(), size, found->face_index));
}

FontHandle open_default_stage(int size) {
    SDL_RWops* memory =
        SDL_RWFromConstMem(family_default_font, static_cast<int>(family_default_font_size));
    if (!memory) throw std::runtime_error(std::string("built-in font: ") + SDL_GetError());
    // freesrc = 1: the font closes the memory reader, also when opening fails.
    TTF_Font* font = TTF_OpenFontRW(memory, 1, size);
    if (!font) throw std::runtime_error(std::string("built-in font: ") + TTF_GetError());
    return FontHandle(font);
}

}  // namespace

void TtfFontCloser::operator()(TTF_Font* font) const {
    if (!font) return;
    // A copy: a listener may unregister itself while being told.
    auto listeners = close_listeners();
    for (const auto& [owner, listener] : listeners) listener(owner, font);
    font_sizes().erase(font);
    TTF_CloseFont(font);
}

void add_font_close_listener(void* owner, FontCloseListener listener) {
    remove_font_close_listener(owner);
    close_listeners().emplace_back(owner, listener);
}

void remove_font_close_listener(void* owner) {
    auto& listeners = close_listeners();
    std::erase_if(listeners, [owner](const auto& entry) { return entry.first == owner; });
}

std::optional<std::filesystem::path> get_font_path() {
    const std::array<std::filesystem::path, 3> candidates{
        font_relative_path(), std::filesystem::path("malgun.ttf"),
        std::filesystem::path("NotoSansKR-VF.ttf")};
    for (const auto& candidate : candidates) {
        auto path = get_resource_path(candidate.string());
        std::error_code error;
        // Existence alone decides: whether it opens as a font is the next stage's business.
        if (std::filesystem::exists(path, error)) return path;
    }
    return std::nullopt;
}

std::string get_font_name() {
    if (is_windows()) return "malgungothic";
    if (is_macos()) return "applegothic";
    return "notosanscjkkr";
}

FontHandle load_ui_font(int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    }
    FontHandle font = open_file_stage(size);
    if (!font) font = open_system_stage(size);
    if (!font) font = open_default_stage(size);
    font_sizes()[font.get()] = size;
    return font;
}

bool set_font_size(TTF_Font* font, int size) {
    if (TTF_SetFontSize(font, size) != 0) return false;
    font_sizes()[font] = size;
    return true;
}

int font_size(const TTF_Font* font) {
    const auto found = font_sizes().find(font);
    return found == font_sizes().end() ? 0 : found->second;
}

}  // namespace platform
