// Resolves resource files against one base folder: the one the game chose at start-up, else
// the folder the program was started in.
#include "platform/resource_paths.h"

#include <optional>
#include <system_error>

namespace platform {

namespace {

std::optional<std::filesystem::path>& stored_base() {
    static std::optional<std::filesystem::path> base;
    return base;
}

std::filesystem::path default_base() {
    std::error_code error;
    auto current = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : current;
}

}  // namespace

void set_resource_base(std::filesystem::path base) {
    stored_base() = std::move(base);
}

const std::filesystem::path& resource_base() {
    auto& base = stored_base();
    if (!base) base = default_base();
    return *base;
}

std::filesystem::path get_resource_path(std::string_view relative_path) {
    // Built from the relative path's own components so that the result carries this
    // platform's separator throughout.
    return resource_base() / std::filesystem::path(relative_path).make_preferred();
}

}  // namespace platform
