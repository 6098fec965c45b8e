// The browser build ships no system fonts: the UI font chain goes straight from the resource
// files to the built-in font.
#include "platform/system_font.h"

namespace platform {

std::optional<SystemFontFile> find_system_font(std::string_view) {
    return std::nullopt;
}

}  // namespace platform
