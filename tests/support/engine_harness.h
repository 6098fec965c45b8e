// Test support: engines in temporary log folders, SDL events pushed into the real queue, and
// whole frames run the way the frame loop runs them.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "family/engine/choice_game.h"
#include "karubin/constants.h"

namespace test_support {

// A fresh, empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    // create_directory reports whether it made the folder, so a name another run took is
    // never shared; not every system has mkdtemp.
    TempDir() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            auto candidate = base / ("karubin-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(candidate)) m_path = candidate;
        }
        if (m_path.empty()) throw std::runtime_error("no temporary folder");
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The game's own settings at a chosen screen size, logging into `log_dir`, unpaced.
inline family::EngineConfig test_config(const std::filesystem::path& log_dir, int width = 1440,
                                        int height = 900, bool web = false) {
    family::EngineConfig config = karubin::engine_config();
    config.screen_width = width;
    config.screen_height = height;
    config.font_sizes = karubin::font_sizes_for_height(height);
    config.session_log_dir = log_dir;
    config.pace_frames = false;
    config.is_web_platform = web;
    return config;
}

inline void push(SDL_Event event) {
    SDL_PushEvent(&event);
}

inline void push_key(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    push(event);
}

inline void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

inline void push_finger(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    push(event);
}

inline void push_wheel(int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    push(event);
}

inline void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

// One frame as the desktop loop runs it; the result is handle_events()'s.
inline bool frame(family::ChoiceGame& game) {
    const bool running = game.handle_events();
    game.update();
    game.draw();
    return running;
}

inline void frames(family::ChoiceGame& game, int count) {
    for (int i = 0; i < count; ++i) frame(game);
}

// The rows of a CSV file split at CR LF; a missing file gives no rows.
inline std::vector<std::string> read_rows(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            rows.push_back(text.substr(start));  // a torn row, which a test would flag
            break;
        }
        rows.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return rows;
}

inline std::vector<std::string> split_fields(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream stream(row);
    std::string field;
    while (std::getline(stream, field, ',')) fields.push_back(field);
    if (!row.empty() && row.back() == ',') fields.emplace_back();
    return fields;
}

}  // namespace test_support
