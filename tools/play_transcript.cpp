// Plays scripted games of both games headless (SDL's dummy driver, fixed seeds and clock) and
// writes to stdout what a player and the page would see: each frame's engine state, picture
// digest and presenting, every state object sent to the page, and every log row written.
// Two runs of the same build print the same text, so a refactoring is checked by a diff.
// usage: karubin-play-transcript > transcript.txt
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/host_page.h"
#include "family/hosts/browser_host.h"
#include "family/hosts/desktop_host.h"
#include "family/hosts/game_window.h"
#include "family/logging/record_files.h"
#include "family/overlay/web_dom_overlay.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"
#include "platform/utf8_path.h"
#include "sibling_game/colour_quiz_content.h"
#include "sibling_game/colour_quiz_settings.h"

namespace {

using family::ChoiceGame;
using family::FocusDirection;
using family::GameState;

constexpr std::uint64_t QUESTION_SEED = 20261217;

// A clock that moves seven seconds per reading from a fixed moment, so rows repeat exactly.
family::SessionLogger::NowFunction fixed_clock() {
    auto ticks = std::make_shared<long long>(0);
    return [ticks] {
        const auto start =
            std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::hours{9};
        return family::SessionLogger::Clock::time_point{start} +
               std::chrono::seconds{7 * (*ticks)++};
    };
}

// A page that queues actions and keeps what was sent; it has its bridge object throughout.
class ScriptPage final : public core::HostPage {
public:
    bool has_bridge() override { return true; }
    void focus_canvas() override { ++focus_calls; }
    core::PageValue consume_action() override {
        if (actions.empty()) return std::monostate{};
        std::string action = std::move(actions.front());
        actions.pop_front();
        return action;
    }
    void set_state(const std::string& json) override { sent.push_back(json); }
    std::optional<core::CanvasMetrics> canvas_metrics() override { return std::nullopt; }

    std::deque<std::string> actions;
    std::vector<std::string> sent;
    int focus_calls = 0;
};

// An FNV-style digest over the visible pixels, eight bytes at a time.
std::uint64_t picture_digest(SDL_Surface* surface) {
    std::uint64_t hash = 1469598103934665603ull;
    if (surface == nullptr) return 0;
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
    const int row_bytes = surface->w * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        int x = 0;
        for (; x + 8 <= row_bytes; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; x < row_bytes; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    SDL_UnlockSurface(surface);
    return hash;
}

std::string join(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
    return out + "]";
}

// Everything of the engine a frame's picture or state object may depend on.
std::string engine_line(const ChoiceGame& game) {
    std::ostringstream out;
    out << family::state_name(game.state());
    const family::LevelInfo info = game.level_info();
    out << " level=" << info.level << " q=" << info.question << "/" << info.total_questions
        << " score=" << info.score << " total=" << game.total_score() << "/" << game.total_trials()
        << " focus=" << game.keyboard_focus_index()
        << " fb=" << (game.feedback_timer() > 0 ? game.feedback_text() : std::string("-"));
    if (game.feedback_timer() > 0) {
        const core::Color c = game.feedback_color();
        out << " fbcolor=" << int{c.r} << "," << int{c.g} << "," << int{c.b};
    }
    out << " summary=" << join(game.summary_lines()) << " guide=" << game.license_scroll_offset()
        << " study=" << game.level_study_active() << ":" << game.study_index() << ":"
        << game.study_phase();
    if (game.state() == GameState::PLAYING || game.state() == GameState::FEEDBACK) {
        const family::Trial& trial = game.current_trial();
        out << " prompt=" << trial.prompt << " options=" << join(trial.options)
            << " image=" << trial.image << " images=" << join(trial.images)
            << " option_images=" << join(trial.option_images) << " study_text=" << trial.study_text;
    }
    if (const auto& failure = game.record_failure()) {
        out << " record_failure=" << failure->reason() << ":" << platform::utf8_of(failure->file);
    }
    return out.str();
}

// Prints a frame's line, or only counts it while lines repeat.
class FramePrinter {
public:
    void frame(const std::string& line) {
        ++m_frame;
        if (line == m_last) {
            ++m_repeats;
            return;
        }
        flush();
        std::printf("frame %d: %s\n", m_frame, line.c_str());
        m_last = line;
    }
    void note(const std::string& text) {
        flush();
        std::printf("-- %s\n", text.c_str());
    }
    void flush() {
        if (m_repeats > 0) std::printf("  (same for %d more frames)\n", m_repeats);
        m_repeats = 0;
    }

private:
    int m_frame = 0;
    int m_repeats = 0;
    std::string m_last;
};

void print_log(const std::filesystem::path& dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        std::printf("log folder: none\n");
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::printf("log %s:\n%s", entry.path().filename().string().c_str(), text.c_str());
        if (!text.empty() && text.back() != '\n') std::printf("<no final line feed>\n");
    }
}

struct Run {
    std::string title;
    family::EngineConfig config;
    family::GameContent content;
    bool browser = false;
};

class Player {
public:
    explicit Player(Run run) : m_run(std::move(run)) {}

    void play(const std::function<void(Player&)>& script) {
        std::printf("\n=== %s (%s) ===\n", m_run.title.c_str(),
                    m_run.browser ? "browser" : "desktop");
        ChoiceGame game(family::with_record_files(m_run.config), m_run.content, fixed_clock());
        m_game = &game;
        if (m_run.browser) {
            family::GameWindow window(game, false);
            m_window = &window;
            auto overlay = family::apply_web_dom_overlay(game, window.renderer(), &m_page);
            m_overlay = overlay.get();
            script(*this);
            m_printer.flush();
            game.close();
            m_overlay = nullptr;
            m_window = nullptr;
        } else {
            family::DesktopHost host(game);
            m_host = &host;
            script(*this);
            m_printer.flush();
            game.close();
            m_host = nullptr;
        }
        std::printf("record failure: %s\n",
                    game.record_failure() ? game.record_failure()->reason().c_str() : "none");
        print_log(m_run.config.session_log_dir);
        m_game = nullptr;
    }

    ChoiceGame& game() { return *m_game; }

    // Runs frames, printing each one.
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    void act(const std::string& name, const std::function<void(ChoiceGame&)>& op, int count = 1) {
        m_printer.note(name);
        op(*m_game);
        frames(count);
    }

    void page_action(const std::string& action, int count = 1) {
        m_printer.note("page action " + action);
        m_page.actions.push_back(action);
        frames(count);
    }

    // Frames until the feedback has run out.
    void until_question_or_summary() {
        while (m_game->state() == GameState::FEEDBACK) frame();
    }

    // Answers the rest of the game by rule: every seventh answer wrong.
    void play_to_end(bool by_page) {
        m_printer.note("playing to the end");
        while (m_game->state() != GameState::GAME_COMPLETE) {
            if (m_game->state() == GameState::LEVEL_COMPLETE) {
                if (by_page) {
                    page_action("next");
                } else {
                    act("press", [](ChoiceGame& g) { g.press(); });
                }
                continue;
            }
            if (m_game->study_phase() || m_game->level_study_active()) {
                act("press", [](ChoiceGame& g) { g.press(); });
                continue;
            }
            if (m_game->state() != GameState::PLAYING) break;
            const int right = m_game->current_trial().correct_index;
            const int count = static_cast<int>(m_game->option_rects().size());
            const int choice = m_game->total_trials() % 7 == 3 ? (right + 1) % count : right;
            act("answer " + std::to_string(choice), [choice](ChoiceGame& g) { g.answer(choice); });
            until_question_or_summary();
        }
    }

private:
    void frame() {
        std::string line;
        if (m_run.browser) {
            const std::size_t sent_before = m_page.sent.size();
            const int focus_before = m_page.focus_calls;
            m_overlay->update();
            m_window->refresh_screen_surface();
            m_overlay->draw();
            line = engine_line(*m_game);
            // The canvas is drawn from the engine's state alone: its digest is taken when that
            // or the page's state changed.
            if (line != m_last_engine_line || m_page.sent.size() != sent_before) {
                line += " canvas=" + std::to_string(picture_digest(m_window->screen()));
            }
            m_last_engine_line = engine_line(*m_game);
            if (m_page.focus_calls != focus_before) line += " focus-canvas";
            m_printer.frame(line);
            for (std::size_t i = sent_before; i < m_page.sent.size(); ++i) {
                m_printer.note("state object " + m_page.sent[i]);
            }
        } else {
            const int presented = m_host->presented_frames();
            m_host->run_frame();
            line = engine_line(*m_game);
            // The window surface changes only in a frame the host presents.
            if (m_host->presented_frames() != presented) {
                line += " picture=" + std::to_string(picture_digest(m_host->screen()));
                line += " presented=" + std::to_string(m_host->presented_pixels());
                // A presented frame is never folded into the frames before it.
                line += " #" + std::to_string(m_host->presented_frames());
            }
            m_printer.frame(line);
        }
    }

    Run m_run;
    ChoiceGame* m_game = nullptr;
    family::DesktopHost* m_host = nullptr;
    family::GameWindow* m_window = nullptr;
    family::WebDomOverlay* m_overlay = nullptr;
    ScriptPage m_page;
    FramePrinter m_printer;
    std::string m_last_engine_line;
};

// The same script for every game: the guide, focus moves, right and wrong answers, a game left
// with Escape, clicks, and a whole game to its end.
void desktop_script(Player& p) {
    p.frames(2);
    p.act("open guide", [](ChoiceGame& g) { g.open_guide(); });
    p.act("scroll guide down", [](ChoiceGame& g) { g.scroll_guide(-3); });
    p.act("scroll guide up", [](ChoiceGame& g) { g.scroll_guide(1); });
    p.act("leave guide", [](ChoiceGame& g) { g.leave_guide(); });
    p.act("start", [](ChoiceGame& g) { g.press(); });
    while (p.game().study_phase() || p.game().level_study_active()) {
        p.act("press", [](ChoiceGame& g) { g.press(); });
    }
    for (FocusDirection d : {FocusDirection::RIGHT, FocusDirection::DOWN, FocusDirection::LEFT,
                             FocusDirection::UP, FocusDirection::DOWN}) {
        p.act("move focus", [d](ChoiceGame& g) { g.move_focus(d); });
    }
    p.act(
        "answer focused", [](ChoiceGame& g) { g.press(); }, 3);
    p.until_question_or_summary();
    p.act("click second button", [](ChoiceGame& g) {
        const core::Rect r = g.option_rects().size() > 1 ? g.option_rects()[1] : core::Rect{};
        g.press_at({r.centerx(), r.centery()});
    });
    p.until_question_or_summary();
    p.act(
        "escape", [](ChoiceGame& g) { g.leave_game(); }, 3);
    p.act("start again", [](ChoiceGame& g) { g.start_new_game(); });
    p.play_to_end(false);
    p.frames(2);
    p.act(
        "press on game complete", [](ChoiceGame& g) { g.press(); }, 2);
    p.act("start for a page hide", [](ChoiceGame& g) { g.press(); });
    p.act(
        "page hidden", [](ChoiceGame& g) { g.page_hidden(); }, 2);
}

void browser_script(Player& p) {
    p.frames(2);
    p.page_action("next");
    p.page_action("start", 2);
    while (p.game().study_phase() || p.game().level_study_active()) {
        p.act("press", [](ChoiceGame& g) { g.press(); });
    }
    p.page_action("menu");
    p.act("move focus", [](ChoiceGame& g) { g.move_focus(FocusDirection::RIGHT); });
    p.play_to_end(true);
    p.frames(2);
    p.page_action("menu", 2);
    p.act("open guide", [](ChoiceGame& g) { g.open_guide(); });
    p.page_action("menu", 2);
    p.page_action("start");
    p.act(
        "answer first", [](ChoiceGame& g) { g.answer(0); }, 2);
}

// A level's worth of play that stops at its summary, then the page's "menu": a stopped row.
void browser_leave_script(Player& p) {
    p.page_action("start");
    while (p.game().state() != GameState::LEVEL_COMPLETE) {
        if (p.game().study_phase() || p.game().level_study_active()) {
            p.act("press", [](ChoiceGame& g) { g.press(); });
            continue;
        }
        const int right = p.game().current_trial().correct_index;
        p.act("answer", [right](ChoiceGame& g) { g.answer(right); });
        p.until_question_or_summary();
    }
    p.page_action("menu", 2);
}

// A log folder that cannot be made: the menu's notice for the carer.
void failing_log_script(Player& p) {
    p.frames(1);
    p.act("start", [](ChoiceGame& g) { g.press(); });
    p.act(
        "escape", [](ChoiceGame& g) { g.leave_game(); }, 2);
}

family::EngineConfig karubin_config(const std::filesystem::path& logs, int w, int h) {
    family::EngineConfig config = karubin::engine_config_for_screen({w, h});
    config.session_log_dir = logs;
    config.pace_frames = false;
    config.question_seed = QUESTION_SEED;
    return config;
}

family::EngineConfig quiz_config(const std::filesystem::path& logs) {
    family::EngineConfig config = colour_quiz::engine_config(1280, 800, logs);
    config.pace_frames = false;
    config.question_seed = QUESTION_SEED;
    return config;
}

family::EngineConfig for_browser(family::EngineConfig config) {
    const std::filesystem::path logs = config.session_log_dir;
    config = family::browser_engine_config(std::move(config));
    config.session_log_dir = logs;
    return config;
}

}  // namespace

int main() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "karubin-play-transcript";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    int run_number = 0;
    auto logs = [&] { return root / ("logs" + std::to_string(++run_number)); };

    platform::set_resource_base(karubin::game_resource_dir());
    Player(Run{"karubin 1440x900", karubin_config(logs(), 1440, 900), karubin::game_content()})
        .play(desktop_script);
    Player(Run{"karubin 1306x740", karubin_config(logs(), 1306, 740), karubin::game_content()})
        .play(desktop_script);
    Player(Run{"karubin", for_browser(karubin_config(logs(), 1440, 900)), karubin::game_content(),
               true})
        .play(browser_script);
    Player(Run{"karubin level left", for_browser(karubin_config(logs(), 1440, 900)),
               karubin::game_content(), true})
        .play(browser_leave_script);
    {
        const std::filesystem::path blocker = root / "blocker";
        std::ofstream(blocker) << "a file where the log folder should be\n";
        Player(Run{"karubin log folder is a file", karubin_config(blocker / "logs", 1440, 900),
                   karubin::game_content()})
            .play(failing_log_script);
    }

    platform::set_resource_base(colour_quiz::resource_dir());
    Player(Run{"colour quiz", quiz_config(logs()), colour_quiz::game_content()})
        .play(desktop_script);
    Player(Run{"colour quiz", for_browser(quiz_config(logs())), colour_quiz::game_content(), true})
        .play(browser_script);
    Player(Run{"colour quiz level left", for_browser(quiz_config(logs())),
               colour_quiz::game_content(), true})
        .play(browser_leave_script);

    std::filesystem::remove_all(root);
    return 0;
}
