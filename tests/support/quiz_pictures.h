// The colour quiz's pictures, found through the resource lookup for the duration of a test.
#pragma once

#include <filesystem>

#include "platform/resource_paths.h"
#include "sibling_game/colour_quiz_settings.h"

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

}  // namespace test_support
