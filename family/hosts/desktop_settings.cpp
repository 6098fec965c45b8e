// Input to the settings and saving them. A save that fails is said on the screen, which keeps the
// carer's choices, and on standard error with the file's name.
#include "family/hosts/desktop_settings.h"

#include <optional>
#include <string>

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

}  // namespace

DesktopSettings::DesktopSettings(ChoiceGame& game) : m_game(game), m_screen(game.config()) {}

bool DesktopSettings::on_menu() const {
    return !m_game.config().settings_file.empty() && m_game.state() == GameState::MENU;
}

bool DesktopSettings::active() const {
    return on_menu() && m_screen.stage() != SettingsStage::CLOSED;
}

void DesktopSettings::open() {
    m_screen.open(m_game.settings());
}

bool DesktopSettings::key(SDL_Keycode key) {
    if (active()) {
        if (const std::optional<SettingsKey> known = settings_key(key)) {
            handle(m_screen.key(*known));
        }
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
        return true;
    }
    if (on_menu() && m_screen.layout().entrance.rect.contains(position)) {
        open();
        return true;
    }
    return false;
}

void DesktopSettings::handle(SettingsRequest request) {
    if (request != SettingsRequest::SAVE) return;
    const std::filesystem::path& file = m_game.config().settings_file;
    if (const std::optional<std::string> reason = save_settings_file(file, m_screen.pending())) {
        m_screen.save_failed(*reason);
        platform::write_console_error(m_game.config().caption + ": 설정을 저장하지 못했습니다: " +
                                      platform::utf8_of(file) + " (" + *reason + ")\n");
        return;
    }
    m_game.apply_settings(m_screen.pending());
    m_screen.saved();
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
