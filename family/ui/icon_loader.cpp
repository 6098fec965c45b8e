// The icon cache and loader.
#include "family/ui/icon_loader.h"

#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/resource_paths.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Shared by every engine of the process and kept until it ends; a null entry marks a failure.
std::map<std::pair<std::string, int>, SurfacePtr>& image_cache() {
    static std::map<std::pair<std::string, int>, SurfacePtr> cache;
    return cache;
}

SurfacePtr load_scaled(const std::string& file_name, int max_size) {
    const std::string path =
        platform::utf8_of(platform::get_resource_path("assets/icons/" + file_name));
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!picture || picture->w <= 0 || picture->h <= 0) return nullptr;
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);

    const double scale = std::min({static_cast<double>(max_size) / picture->w,
                                   static_cast<double>(max_size) / picture->h, 1.0});
    if (scale >= 1.0) return picture;
    const int w = std::max(1, static_cast<int>(picture->w * scale));
    const int h = std::max(1, static_cast<int>(picture->h * scale));
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled) return nullptr;
    // Bilinear filtering, not nearest-pixel picking.
    if (SDL_SoftStretchLinear(picture.get(), nullptr, scaled.get(), nullptr) != 0) return nullptr;
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    return scaled;
}

}  // namespace

SDL_Surface* load_icon(const std::string& file_name, int max_size) {
    auto key = std::make_pair(file_name, max_size);
    auto& cache = image_cache();
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, load_scaled(file_name, max_size)).first;
    return found->second.get();
}

}  // namespace family
