// Input to the settings and saving them. A save that fails is said on the screen, which keeps the
// carer's choices, and on standard error with the file's name.
#include "family/hosts/desktop_settings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "family/engine/player_records.h"
#include "family/players/players_list.h"
#include "family/players/players_store.h"
#include "family/settings/settings_file.h"
#include "platform/console_output.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

std::optional<SettingsKey> settings_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return SettingsKey::LEFT;
        case SDLK_RIGHT:
            return SettingsKey::RIGHT;
        case SDLK_UP:
            return SettingsKey::UP;
        case SDLK_DOWN:
            return SettingsKey::DOWN;
        case SDLK_SPACE:
        case SDLK_RETURN:
            return SettingsKey::PRESS;
        case SDLK_ESCAPE:
            return SettingsKey::ESCAPE;
        default:
            return std::nullopt;
    }
}

// In a name's field Space is text (it comes as typed text), and only these keys are the screen's.
std::optional<SettingsKey> typing_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return SettingsKey::PRESS;
        case SDLK_ESCAPE:
            return SettingsKey::ESCAPE;
        case SDLK_BACKSPACE:
            return SettingsKey::BACKSPACE;
        default:
            return std::nullopt;
    }
}

void say(const std::string& line) {
    platform::write_console_error(line + "\n");
}

}  // namespace

DesktopSettings::DesktopSettings(ChoiceGame& game, const GameWindow* window)
    : m_game(game), m_window(window), m_screen(game.config()) {}

void DesktopSettings::set_players(std::vector<Player> players, std::vector<std::string> said) {
    m_players = std::move(players);
    m_said = std::move(said);
}

void DesktopSettings::on_players_changed(std::function<void(const std::vector<Player>&)> listener) {
    m_players_changed = std::move(listener);
}

bool DesktopSettings::on_menu() const {
    return !m_game.config().settings_file.empty() && m_game.state() == GameState::MENU;
}

bool DesktopSettings::active() const {
    return on_menu() && m_screen.stage() != SettingsStage::CLOSED;
}

void DesktopSettings::open() {
    const std::filesystem::path& log_dir = m_game.config().session_log_dir;
    // What each row starts from: a save changes only what the carer changes from here.
    m_opened_device = m_game.device_settings();
    m_opened_own.clear();
    if (log_dir.empty()) {
        m_screen.open(m_game.device_settings());
        return;
    }
    const std::string& caption = m_game.config().caption;
    // Read afresh each time: another copy of the game, or a person, may have changed the file
    // since. Reading never changes it, and what was said about it is not said again.
    PlayersLoad load = load_players(log_dir);
    if (load.warnings != m_said) {
        for (const std::string& warning : load.warnings) say(caption + ": " + warning);
        m_said = load.warnings;
    }
    if (m_players != load.players) {
        const bool known = m_players.has_value();
        m_players = std::move(load.players);
        if (known && m_players_changed) m_players_changed(*m_players);
    }
    // The players who have settings of their own; the others start from the device's.
    std::map<std::string, CarerSettings> own;
    for (const Player& player : active_players(*m_players)) {
        SettingsFileReading reading = m_game.config().records->own_settings(player.id);
        if (!reading.found) continue;
        for (const std::string& complaint : reading.complaints) say(caption + ": " + complaint);
        own.emplace(player.id, reading.settings);
    }
    m_opened_own = own;
    m_screen.open(m_game.device_settings(),
                  PlayersList(*m_players, log_dir, player_folders_in(log_dir)), std::move(own),
                  std::move(load.notice));
}

bool DesktopSettings::repeats(SDL_Keycode key) const {
    return active() && m_screen.typing() && key == SDLK_BACKSPACE;
}

bool DesktopSettings::text_input(std::string_view text) {
    if (!active()) return false;
    m_screen.text_input(text);
    return true;
}

bool DesktopSettings::text_editing(std::string_view composition) {
    if (!active()) return false;
    m_screen.text_editing(composition);
    return true;
}

void DesktopSettings::follow_text_input() {
    const std::optional<core::Rect> field = active() ? m_screen.field() : std::nullopt;
    if (field && !m_text_input_started) {
        m_text_input_was_active = SDL_IsTextInputActive() == SDL_TRUE;
        // The input method's window opens under the field, in the window's own coordinates.
        core::Rect at = *field;
        if (m_window != nullptr && m_window->view() != nullptr) {
            const platform::WindowView& view = *m_window->view();
            const int picture_w = std::max(1, m_game.config().screen_width);
            const int picture_h = std::max(1, m_game.config().screen_height);
            at = {view.shown.x + at.x * view.shown.w / picture_w,
                  view.shown.y + at.y * view.shown.h / picture_h, at.w * view.shown.w / picture_w,
                  at.h * view.shown.h / picture_h};
        }
        SDL_Rect rect{at.x, at.y, at.w, at.h};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
        m_text_input_started = true;
    } else if (!field && m_text_input_started) {
        if (!m_text_input_was_active) SDL_StopTextInput();
        m_text_input_started = false;
    }
}

bool DesktopSettings::key(SDL_Keycode key) {
    if (active()) {
        const std::optional<SettingsKey> known =
            m_screen.typing() ? typing_key(key) : settings_key(key);
        if (known) handle(m_screen.key(*known));
        follow_text_input();
        return true;
    }
    if (on_menu() && key == SDLK_s) {
        open();
        return true;
    }
    return false;
}

bool DesktopSettings::press_at(core::Point position) {
    if (active()) {
        handle(m_screen.press_at(position));
        follow_text_input();
        return true;
    }
    if (on_menu() && m_screen.layout().entrance.rect.contains(position)) {
        open();
        return true;
    }
    return false;
}

void DesktopSettings::handle(SettingsRequest request) {
    const std::string& caption = m_game.config().caption;
    const std::filesystem::path& log_dir = m_game.config().session_log_dir;
    if (request == SettingsRequest::SAVE_PLAYERS) {
        // Made on what the file holds now, not on the list the screen showed.
        // The ids the carer was shown stay taken, should the file have gone meanwhile.
        std::vector<std::string> shown;
        for (const Player& player : m_screen.players()) shown.push_back(player.id);
        const PlayersChangeOutcome outcome =
            change_players(log_dir, m_screen.players_change(), shown);
        for (const std::string& warning : outcome.warnings) say(caption + ": " + warning);
        m_screen.players_changed(outcome);
        if (outcome.on_file && outcome.on_file != m_players) {
            m_players = outcome.on_file;
            if (m_players_changed) m_players_changed(*m_players);
        }
        return;
    }
    if (request != SettingsRequest::SAVE) return;
    const std::optional<CarerSettings> device = save_settings();
    if (!device) return;
    m_game.apply_settings(*device);
    // A player whose own file was just saved plays with it from now on.
    for (const auto& own : m_screen.players_settings())
        m_game.player_settings_changed(own.first.id);
    m_screen.saved();
}

std::optional<CarerSettings> DesktopSettings::save_settings() {
    const std::string& caption = m_game.config().caption;
    // Each player's own file first, then the device's: a failure stops before the next, and
    // the screen keeps every choice to be saved again. Each file changes only where the carer
    // changed a row from what it showed when the screen opened.
    struct Change {
        std::filesystem::path file;
        CarerSettings before;
        CarerSettings after;
    };
    std::vector<Change> changes;
    for (const auto& [player, settings] : m_screen.players_settings()) {
        const auto own = m_opened_own.find(player.id);
        changes.push_back({player_settings_file(m_game.config().session_log_dir, player),
                           own != m_opened_own.end() ? own->second : m_opened_device, settings});
    }
    changes.push_back({m_game.config().settings_file, m_opened_device, m_screen.pending()});
    CarerSettings device;
    for (const Change& change : changes) {
        const SettingsFileSave save = save_settings_file(change.file, change.before, change.after);
        if (save.failure) {
            m_screen.save_failed(*save.failure);
            say(caption + ": 설정을 저장하지 못했습니다: " + platform::utf8_of(change.file) + " (" +
                *save.failure + ")");
            return std::nullopt;
        }
        device = save.settings;
    }
    // The device's file is the last one: what it holds now, another copy's changes too.
    return device;
}

void DesktopSettings::describe(FrameDescription& frame) const {
    if (!on_menu()) return;
    const auto* menu = std::get_if<MenuScreen>(&frame.screen);
    if (menu == nullptr) return;
    const MenuScreen with_entrance = m_screen.with_entrance(*menu);
    if (!active()) {
        frame.screen = with_entrance;
        return;
    }
    // Asked only while the screen shows: the first question may start the voice's search.
    std::string voice_note;
    if (m_screen.stage() == SettingsStage::EDIT && m_game.voice() != nullptr) {
        voice_note = m_game.voice()->unavailable_reason();
    }
    frame.screen = m_screen.describe(with_entrance, voice_note);
    frame.moving.focus_ring = m_screen.focus_ring();
}

}  // namespace family
