// The desktop's settings screen as plain logic, without a window: the question asked before it
// opens, the rows with the choices not yet saved, the focus, and where everything lies. The
// desktop host routes keys and presses here, saves when asked and paints what this describes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/rect.h"
#include "family/engine/engine_config.h"
#include "family/engine/focus_movement.h"
#include "family/engine/frame_description.h"
#include "family/settings/carer_settings.h"

namespace family {

enum class SettingsStage {
    CLOSED,   // the menu as ever
    CONFIRM,  // "is this for the carer?", with 돌아가기 focused
    EDIT,     // the settings themselves
};

// The keys the screen knows: the arrows, Space or Return, and Escape.
enum class SettingsKey { LEFT, RIGHT, UP, DOWN, PRESS, ESCAPE };

// What the host is asked to do after an input.
enum class SettingsRequest {
    NONE,
    SAVE,  // write pending() to the file, then call saved() or save_failed()
};

// Where the screen's parts lie at one screen size, laid out from the screen and font sizes
// alone, with line heights a Korean font needs (the tallest the system may give, 1.45 of the
// size, rounded up).
struct SettingsLayout {
    LabelledButton entrance;
    // The confirmation.
    core::Rect dialog;
    core::Rect dialog_title;
    core::Rect dialog_body;
    core::Rect open;
    core::Rect back;
    // The settings screen.
    core::Rect title;
    struct Row {
        core::Rect panel;
        core::Rect label;
        core::Rect explanation;
        core::Rect choice;
    };
    std::vector<Row> rows;
    core::Rect status;
    core::Rect save;
    core::Rect cancel;
    int title_size = 0;
    int label_size = 0;
    int explanation_size = 0;
    int button_size = 0;
};

SettingsLayout layout_settings_screen(const EngineConfig& config);

class SettingsScreen {
public:
    explicit SettingsScreen(const EngineConfig& config);

    // From the menu: the confirmation, holding `current` as the choices to start from.
    void open(const CarerSettings& current);
    SettingsRequest key(SettingsKey key);
    // A click or tap at a screen position: the buttons and rows answer, and beside the
    // confirmation's dialog a press goes back.
    SettingsRequest press_at(core::Point position);
    // The host saved pending(): the screen closes. It could not: the screen stays with the
    // carer's choices and says why (`reason`, one sentence without its full stop).
    void saved();
    void save_failed(const std::string& reason);

    SettingsStage stage() const { return m_stage; }
    const CarerSettings& pending() const { return m_pending; }
    // In the confirmation 0 is 열기 and 1 돌아가기; on the screen the rows come first, then
    // 저장 and 취소.
    int focus() const { return m_focus; }
    const SettingsLayout& layout() const { return m_layout; }

    // The menu's entrance, drawn into `menu`.
    MenuScreen with_entrance(MenuScreen menu) const;
    // The screen for the current stage over `menu` (the menu itself while closed), and the focus
    // ring's place. `voice_note`, when not empty, says why reading aloud cannot be heard: it
    // shows under the `read_aloud` row's name in place of what the setting does.
    ScreenView describe(const MenuScreen& menu, const std::string& voice_note = {}) const;
    std::optional<core::Rect> focus_ring() const;

private:
    static constexpr int OPEN = 0;
    static constexpr int BACK = 1;
    int save_index() const;
    int cancel_index() const;
    std::vector<core::Rect> control_rects() const;
    SettingsRequest activate(int control);
    void step_choice(int row, int step, bool wrap);
    void close();

    Palette m_colors;
    SettingsLayout m_layout;
    SettingsStage m_stage = SettingsStage::CLOSED;
    CarerSettings m_pending;
    int m_focus = BACK;
    std::string m_failure;
};

}  // namespace family
