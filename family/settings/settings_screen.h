// The desktop's settings screen as plain logic, without a window: the question asked before it
// opens, the rows with the choices not yet saved, the focus, and where everything lies. The
// desktop host routes keys and presses here, saves when asked and paints what this describes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rect.h"
#include "family/engine/engine_config.h"
#include "family/engine/focus_movement.h"
#include "family/engine/frame_description.h"
#include "family/players/players_list.h"
#include "family/players/players_store.h"
#include "family/settings/carer_settings.h"

namespace family {

enum class SettingsStage {
    CLOSED,   // the menu as ever
    CONFIRM,  // "is this for the carer?", with 돌아가기 focused
    EDIT,     // the settings themselves
    PLAYERS,  // the players list, in the settings' place
};

// What shows over the players list.
enum class PlayersDialog { NONE, ADD, RENAME, REMOVE };

// The keys the screen knows: the arrows, Space or Return, Escape, and Backspace in a name.
enum class SettingsKey { LEFT, RIGHT, UP, DOWN, PRESS, ESCAPE, BACKSPACE };

// What the host is asked to do after an input.
enum class SettingsRequest {
    NONE,
    SAVE,  // write pending() and players_settings() to their files, then saved() or save_failed()
    SAVE_PLAYERS,  // make players_change() on the players file, then players_changed()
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
    // Beside the title: the way to the players list.
    core::Rect players_entrance;
    // The rows when a player is on the list: first, in the title's band, the one asking whose
    // settings these are, then `rows` as they are.
    std::vector<Row> rows_with_whose;
    // The players list: the places of one page of names, the buttons beside them (추가, 이름
    // 바꾸기, 빼기, 위로, 아래로), the pages' buttons and the way back.
    std::vector<core::Rect> name_slots;
    std::vector<core::Rect> actions;
    core::Rect previous_page;
    core::Rect next_page;
    core::Rect players_back;
    core::Rect players_status;
    // The dialog over the list, its field, and the body's place with and without the field.
    core::Rect players_dialog;
    core::Rect players_dialog_title;
    core::Rect field;
    core::Rect body_under_field;
    core::Rect body_alone;
    core::Rect dialog_yes;
    core::Rect dialog_no;
    int name_size = 0;
};

SettingsLayout layout_settings_screen(const EngineConfig& config);

class SettingsScreen {
public:
    explicit SettingsScreen(const EngineConfig& config);

    // From the menu: the confirmation, holding `current` as the choices to start from. With
    // `players` the screen offers the players list and, with a player on it, whose settings to
    // change: `own` holds the settings of the players who have their own, by id; the others
    // start from `current`. `players_notice` says beside the list why it may not be all the
    // players file holds (players_load's notice).
    void open(const CarerSettings& current, std::optional<PlayersList> players = std::nullopt,
              std::map<std::string, CarerSettings> own = {}, std::string players_notice = {});
    SettingsRequest key(SettingsKey key);
    // A click or tap at a screen position: the buttons and rows answer, and beside the
    // confirmation's dialog a press goes back.
    SettingsRequest press_at(core::Point position);
    // The host saved pending(): the screen closes. It could not: the screen stays with the
    // carer's choices and says why (`reason`, one sentence without its full stop).
    void saved();
    void save_failed(const std::string& reason);
    // What came of players_change() on the players file: the list shows what the file holds
    // now (other copies' changes too) and says what was done, or why not; a name being typed
    // stays in its field when it was not kept.
    void players_changed(const PlayersChangeOutcome& outcome);

    // Text typed into a name while its field shows, and what the input method is composing.
    bool typing() const;
    void text_input(std::string_view text);
    void text_editing(std::string_view composition);
    std::optional<core::Rect> field() const;

    SettingsStage stage() const { return m_stage; }
    // The device's settings as they would be saved.
    const CarerSettings& pending() const { return m_pending; }
    // Every player's settings the carer changed, to be saved into their own files.
    std::vector<std::pair<Player, CarerSettings>> players_settings() const;
    // The players list as the screen shows it (removed players included).
    std::vector<Player> players() const;
    // The change the carer asked for with the last SAVE_PLAYERS, naming the player by id.
    const PlayersChange& players_change() const { return m_change; }
    // Whose settings the rows show: empty for the device's, else the player's id.
    const std::string& whose() const { return m_whose; }
    PlayersDialog dialog() const { return m_dialog; }
    // The chosen player's place on the list, -1 when none.
    int chosen() const { return m_chosen; }
    // In the confirmation 0 is 열기 and 1 돌아가기; on the screen the rows come first, then
    // 저장, 취소 and the players list's button. On the list: the page's names, the actions, the
    // pages' buttons when there are pages, 돌아가기; over it a name's field, then its two
    // buttons, or the removal's two buttons.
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
    enum class Control {
        ROW,
        SAVE,
        CANCEL,
        TO_PLAYERS,
        NAME,
        ACTION,
        PREVIOUS,
        NEXT,
        TO_SETTINGS,
        FIELD,
        YES,
        NO,
        CONFIRM_OPEN,
        CONFIRM_BACK
    };
    struct Place {
        Control control;
        core::Rect rect;
        int index = 0;  // the row, the name's place on the list or the action
    };
    int save_index() const;
    int cancel_index() const;
    bool whose_row() const;
    const std::vector<SettingsLayout::Row>& rows() const;
    std::vector<Place> places() const;
    std::vector<core::Rect> control_rects() const;
    SettingsRequest activate(int control);
    SettingsRequest act(int action);
    SettingsRequest keep_name();
    SettingsRequest change_players(PlayersChange change);
    void step_choice(int row, int step, bool wrap);
    void step_whose(int step, bool wrap);
    CarerSettings& shown();
    const CarerSettings& shown() const;
    void show_players();
    void show_chosen();
    void focus_on(Control control, int index);
    void close_dialog();
    void close();
    int pages() const;
    ScreenView describe_players(SettingsScreenView view) const;

    Palette m_colors;
    SettingsLayout m_layout;
    SettingsStage m_stage = SettingsStage::CLOSED;
    CarerSettings m_pending;
    int m_focus = BACK;
    std::string m_failure;
    // The players list as the file held it when last read or written, the change asked of it,
    // and the player chosen when it was asked.
    std::optional<PlayersList> m_list;
    PlayersChange m_change;
    std::string m_chosen_before;
    int m_chosen = -1;
    int m_page = 0;
    std::string m_players_status;
    bool m_players_status_failed = false;
    // Why the list may not be all the players file holds, or where its earlier text was kept.
    std::string m_players_notice;
    PlayersDialog m_dialog = PlayersDialog::NONE;
    std::string m_typed;
    std::string m_composing;
    std::string m_dialog_failure;
    // Whose settings show, the settings players had when the screen opened, and the ones the
    // carer looked at with their changes.
    std::string m_whose;
    CarerSettings m_device_saved;
    std::map<std::string, CarerSettings> m_own;
    std::map<std::string, CarerSettings> m_players_pending;
};

}  // namespace family
