// The colour quiz's pictures: found through the resource lookup for the duration of a test,
// and the colour each one shows.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/color.h"
#include "platform/resource_paths.h"
#include "sibling_game/colour_quiz_settings.h"
#include "tests/support/surface_pixels.h"

namespace test_support {

// Points the resource lookup at the colour quiz's pictures while it lives.
class QuizPictures {
public:
    QuizPictures() : m_previous(platform::resource_base()) {
        platform::set_resource_base(colour_quiz::resource_dir());
    }
    ~QuizPictures() { platform::set_resource_base(m_previous); }
    QuizPictures(const QuizPictures&) = delete;
    QuizPictures& operator=(const QuizPictures&) = delete;

private:
    std::filesystem::path m_previous;
};

// The colour of a picture's centre, as its file holds it.
inline core::Color picture_colour(const std::string& name) {
    SDL_Surface* loaded =
        IMG_Load((colour_quiz::resource_dir() / "assets" / "icons" / name).c_str());
    if (loaded == nullptr) throw std::runtime_error(IMG_GetError());
    Surface picture(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    return pixel(picture.get(), picture->w / 2, picture->h / 2);
}

}  // namespace test_support
