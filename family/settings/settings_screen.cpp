// The settings screen's logic and layout. Its texts are the family's own, like the settings'
// names: every game of the family shows the same screen.
#include "family/settings/settings_screen.h"

#include <algorithm>
#include <string_view>

namespace family {

namespace {

constexpr std::string_view ENTRANCE = "S: 설정";
constexpr std::string_view CONFIRM_TITLE = "설정";
constexpr std::string_view CONFIRM_BODY =
    "이곳은 돌보는 분이 설정을 바꾸는 곳입니다.\n게임을 하시려면 '돌아가기'를 눌러 주세요.";
constexpr std::string_view OPEN_LABEL = "열기";
constexpr std::string_view BACK_LABEL = "돌아가기";
constexpr std::string_view SCREEN_TITLE = "돌보는 분을 위한 설정";
constexpr std::string_view HELP =
    "항목을 누르면 선택이 바뀝니다. 다 바꾸셨으면 '저장'을 눌러 주세요.";
constexpr std::string_view SAVE_LABEL = "저장";
constexpr std::string_view CANCEL_LABEL = "취소";
constexpr std::string_view SAVE_FAILED = "설정을 저장하지 못했습니다";

constexpr std::string_view TO_PLAYERS = "이용하시는 분";
constexpr std::string_view WHOSE_LABEL = "누구의 설정";
constexpr std::string_view WHOSE_EXPLANATION =
    "'모든 분'은 이 컴퓨터의 설정입니다. 한 분을 고르시면 그분만의 설정을 바꿉니다.";
constexpr std::string_view EVERYONE = "모든 분";
constexpr std::string_view PLAYERS_TITLE = "이용하시는 분";
constexpr std::string_view PLAYERS_HELP =
    "이름을 누른 다음 옆의 단추를 눌러 주세요. 두 분 이상이면 게임을 시작할 때 누가 하시는지 "
    "묻습니다. 바꾸신 내용은 바로 저장됩니다.";
constexpr std::string_view NO_PLAYERS =
    "아직 아무도 없습니다. '추가'를 눌러 게임을 하실 분의 이름을 올려 주세요.";
constexpr std::string_view CHOOSE_FIRST = "먼저 목록에서 이름을 눌러 골라 주세요.";
constexpr std::string_view ACTION_LABELS[] = {"추가", "이름 바꾸기", "빼기", "위로", "아래로"};
constexpr int ADD = 0;
constexpr int RENAME = 1;
constexpr int REMOVE = 2;
constexpr int UP = 3;
constexpr int DOWN = 4;
constexpr std::string_view PREVIOUS_LABEL = "이전";
constexpr std::string_view NEXT_LABEL = "다음";
constexpr std::string_view PLAYERS_BACK_LABEL = "돌아가기";
constexpr std::string_view ADD_TITLE = "새로 오신 분의 이름";
constexpr std::string_view RENAME_TITLE = "이름 바꾸기";
constexpr std::string_view REMOVE_TITLE = "이분을 목록에서 뺄까요?";
constexpr std::string_view NAME_HINT =
    "이름을 적고 Enter 키를 눌러 주세요. 그만두시려면 Esc 키를 누르세요.";
constexpr std::string_view KEEP_LABEL = "확인";
constexpr std::string_view REMOVE_LABEL = "빼기";
constexpr std::string_view KEEP_ON_LABEL = "그만두기";
constexpr std::string_view PLAYERS_SAVE_FAILED = "목록을 저장하지 못했습니다";

constexpr int MARGIN = 24;
constexpr int ROW_GAP = 10;
constexpr int ROW_PADDING = 16;
constexpr int DIALOG_PADDING = 28;

// The height of one line of Korean text at `size` pixels: 1.45 of the size, rounded up, which
// holds the tallest line the system's fonts or the built-in one give.
int line_height(int size) {
    return (size * 29 + 19) / 20;
}

// The number of characters (code points) in UTF-8 text.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// `rows` laid out between `top` and `bottom`, their insides from the font sizes.
std::vector<SettingsLayout::Row> lay_rows(int count, int top, int bottom, int w,
                                          const SettingsLayout& layout, int small) {
    std::vector<SettingsLayout::Row> rows;
    const int row_h = (bottom - top - (count - 1) * ROW_GAP) / std::max(count, 1);
    const int label_h = line_height(layout.label_size);
    const int content_h = label_h + line_height(layout.explanation_size);
    const int choice_w = small * 11;
    for (int i = 0; i < count; ++i) {
        SettingsLayout::Row row;
        row.panel = {MARGIN, top + i * (row_h + ROW_GAP), w - 2 * MARGIN, row_h};
        const int row_top = row.panel.y + std::max(0, (row_h - content_h) / 2);
        const int inner_left = row.panel.x + ROW_PADDING;
        const int inner_right = row.panel.right() - ROW_PADDING;
        row.choice = {inner_right - choice_w, row_top, choice_w, label_h};
        row.label = {inner_left, row_top, row.choice.x - ROW_PADDING - inner_left, label_h};
        row.explanation = {inner_left, row_top + label_h, inner_right - inner_left,
                           line_height(layout.explanation_size)};
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

SettingsLayout layout_settings_screen(const EngineConfig& config) {
    const int w = config.screen_width;
    const int h = config.screen_height;
    const FontSizes& sizes = config.font_sizes;
    SettingsLayout layout;
    layout.label_size = sizes.small;
    layout.title_size = std::max(sizes.small, sizes.medium * 4 / 5);
    layout.button_size = sizes.medium;
    // One line of the longest explanation must fit the row's width.
    layout.explanation_size = std::min(sizes.small * 4 / 5, w / 46);

    const int entrance_w = sizes.small * 5;
    layout.entrance = {{w - MARGIN - entrance_w, 20, entrance_w, line_height(sizes.small) + 10},
                       std::string(ENTRANCE),
                       sizes.small};

    // The confirmation, centred: a title, two lines and the two buttons side by side.
    const int button_h = line_height(sizes.medium) + 10;
    const int dialog_button_w = sizes.medium * 5;
    const int dialog_w = std::min(w - 160, sizes.small * 30);
    const int dialog_h = 2 * DIALOG_PADDING + line_height(sizes.medium) + 12 +
                         2 * line_height(sizes.small) + 24 + button_h;
    layout.dialog = {(w - dialog_w) / 2, (h - dialog_h) / 2, dialog_w, dialog_h};
    const int inner_x = layout.dialog.x + DIALOG_PADDING;
    const int inner_w = dialog_w - 2 * DIALOG_PADDING;
    layout.dialog_title = {inner_x, layout.dialog.y + DIALOG_PADDING, inner_w,
                           line_height(sizes.medium)};
    layout.dialog_body = {inner_x, layout.dialog_title.bottom() + 12, inner_w,
                          2 * line_height(sizes.small)};
    const int buttons_y = layout.dialog_body.bottom() + 24;
    const int middle = layout.dialog.centerx();
    layout.open = {middle - 16 - dialog_button_w, buttons_y, dialog_button_w, button_h};
    layout.back = {middle + 16, buttons_y, dialog_button_w, button_h};

    // The screen: the title, the rows sharing what is left, and a bottom band with the help or
    // failure line on the left and 저장 and 취소 on the right.
    layout.title = {MARGIN, 12, w - 2 * MARGIN, line_height(layout.title_size)};
    const int button_w = sizes.medium * 4;
    const int band_y = h - 14 - button_h;
    layout.cancel = {w - MARGIN - button_w, band_y, button_w, button_h};
    layout.save = {layout.cancel.x - MARGIN - button_w, band_y, button_w, button_h};
    layout.status = {MARGIN, band_y, layout.save.x - 2 * MARGIN, button_h};

    const int count = static_cast<int>(carer_setting_rows().size());
    const int rows_top = layout.title.bottom() + ROW_GAP;
    const int rows_bottom = band_y - 12;
    layout.rows = lay_rows(count, rows_top, rows_bottom, w, layout, sizes.small);

    // The players list's button at the title's right; the title keeps its centre.
    const int entrance_button_w = sizes.small * 8;
    layout.players_entrance = {w - MARGIN - entrance_button_w, layout.title.y, entrance_button_w,
                               layout.title.h};
    layout.title.x = 2 * MARGIN + entrance_button_w;
    layout.title.w = w - 2 * layout.title.x;
    // Whose settings: a first row in the title's band, left of the players list's button, so
    // that the settings below keep the room they have without players (an eighth row would cut
    // their explanations short). Its choice, a player's name of up to 20 characters, takes the
    // band's width beside a short label; its explanation shows in the status line while it has
    // the focus.
    SettingsLayout::Row whose;
    whose.panel = {MARGIN, layout.title.y, layout.players_entrance.x - 2 * MARGIN, layout.title.h};
    const int label_h = line_height(layout.label_size);
    const int whose_top = whose.panel.y + (whose.panel.h - label_h) / 2;
    whose.label = {whose.panel.x + ROW_PADDING, whose_top, sizes.small * 6, label_h};
    whose.choice = {whose.label.right() + ROW_PADDING, whose_top, 0, label_h};
    whose.choice.w = whose.panel.right() - ROW_PADDING - whose.choice.x;
    layout.rows_with_whose = layout.rows;
    layout.rows_with_whose.insert(layout.rows_with_whose.begin(), whose);

    // The players list: the actions in a column at the right, the names in a column at the left
    // with three lines for what was done under them.
    layout.name_size = sizes.small;
    // The names and the actions beside them share rows, so that the arrows move along a row or
    // down a column as a carer expects.
    const int slot_h = line_height(layout.name_size) + 14;
    const int slot_gap = 8;
    const int action_w = sizes.small * 8;
    const int action_x = w - MARGIN - action_w;
    for (int i = 0; i < 5; ++i) {
        layout.actions.push_back({action_x, rows_top + i * (slot_h + slot_gap), action_w, slot_h});
    }
    // The pages' buttons at the band's left, under the names they turn; 돌아가기 under the
    // actions, so that the side arrows from an action reach the names.
    const int page_w = sizes.medium * 3;
    layout.previous_page = {MARGIN, band_y, page_w, button_h};
    layout.next_page = {MARGIN + page_w + ROW_GAP, band_y, page_w, button_h};
    layout.players_back = {action_x, band_y, action_w, button_h};
    const int list_w = action_x - 2 * MARGIN;
    const int status_h = 3 * line_height(layout.explanation_size);
    const int names_bottom = rows_bottom - status_h - ROW_GAP;
    const int slots = std::max(1, (names_bottom - rows_top + slot_gap) / (slot_h + slot_gap));
    for (int i = 0; i < slots; ++i) {
        layout.name_slots.push_back({MARGIN, rows_top + i * (slot_h + slot_gap), list_w, slot_h});
    }
    layout.players_status = {MARGIN, layout.name_slots.back().bottom() + ROW_GAP, list_w, status_h};

    // The dialog over the list: a title, the field, three lines, and two buttons.
    const int field_h = line_height(sizes.medium) + 16;
    const int body_h = 3 * line_height(sizes.small);
    const int players_dialog_h =
        2 * DIALOG_PADDING + line_height(sizes.medium) + 12 + field_h + 12 + body_h + 24 + button_h;
    layout.players_dialog = {(w - dialog_w) / 2, (h - players_dialog_h) / 2, dialog_w,
                             players_dialog_h};
    layout.players_dialog_title = {inner_x, layout.players_dialog.y + DIALOG_PADDING, inner_w,
                                   line_height(sizes.medium)};
    layout.field = {inner_x, layout.players_dialog_title.bottom() + 12, inner_w, field_h};
    layout.body_under_field = {inner_x, layout.field.bottom() + 12, inner_w, body_h};
    layout.body_alone = {inner_x, layout.field.y, inner_w,
                         layout.body_under_field.bottom() - layout.field.y};
    const int players_buttons_y = layout.body_under_field.bottom() + 24;
    layout.dialog_yes = {middle - 16 - dialog_button_w, players_buttons_y, dialog_button_w,
                         button_h};
    layout.dialog_no = {middle + 16, players_buttons_y, dialog_button_w, button_h};
    return layout;
}

SettingsScreen::SettingsScreen(const EngineConfig& config)
    : m_colors(config.colors), m_layout(layout_settings_screen(config)) {}

void SettingsScreen::open(const CarerSettings& current, std::optional<PlayersList> players,
                          std::map<std::string, CarerSettings> own, std::string players_notice) {
    m_stage = SettingsStage::CONFIRM;
    m_pending = current;
    m_device_saved = current;
    m_focus = BACK;
    m_failure.clear();
    m_list = std::move(players);
    m_change = {};
    m_chosen_before.clear();
    m_players_notice = std::move(players_notice);
    m_own = std::move(own);
    m_players_pending.clear();
    m_whose.clear();
    m_chosen = -1;
    m_page = 0;
    m_players_status.clear();
    m_players_status_failed = false;
    close_dialog();
}

bool SettingsScreen::whose_row() const {
    return m_list && !m_list->active().empty();
}

const std::vector<SettingsLayout::Row>& SettingsScreen::rows() const {
    return whose_row() ? m_layout.rows_with_whose : m_layout.rows;
}

int SettingsScreen::save_index() const {
    return static_cast<int>(rows().size());
}

int SettingsScreen::cancel_index() const {
    return save_index() + 1;
}

int SettingsScreen::pages() const {
    const int slots = static_cast<int>(m_layout.name_slots.size());
    const int count = m_list ? static_cast<int>(m_list->active().size()) : 0;
    return std::max(1, (count + slots - 1) / slots);
}

std::vector<SettingsScreen::Place> SettingsScreen::places() const {
    const SettingsLayout& l = m_layout;
    std::vector<Place> places;
    switch (m_stage) {
        case SettingsStage::CLOSED:
            break;
        case SettingsStage::CONFIRM:
            places = {{Control::CONFIRM_OPEN, l.open}, {Control::CONFIRM_BACK, l.back}};
            break;
        case SettingsStage::EDIT: {
            int index = 0;
            for (const SettingsLayout::Row& row : rows()) {
                places.push_back({Control::ROW, row.panel, index++});
            }
            places.push_back({Control::SAVE, l.save});
            places.push_back({Control::CANCEL, l.cancel});
            if (m_list) places.push_back({Control::TO_PLAYERS, l.players_entrance});
            break;
        }
        case SettingsStage::PLAYERS: {
            if (m_dialog == PlayersDialog::ADD || m_dialog == PlayersDialog::RENAME) {
                places = {{Control::FIELD, l.field},
                          {Control::YES, l.dialog_yes},
                          {Control::NO, l.dialog_no}};
                break;
            }
            if (m_dialog == PlayersDialog::REMOVE) {
                places = {{Control::YES, l.dialog_yes}, {Control::NO, l.dialog_no}};
                break;
            }
            const int slots = static_cast<int>(l.name_slots.size());
            const int count = static_cast<int>(m_list->active().size());
            for (int i = 0; i < slots && m_page * slots + i < count; ++i) {
                places.push_back(
                    {Control::NAME, l.name_slots[static_cast<std::size_t>(i)], m_page * slots + i});
            }
            for (int i = 0; i < static_cast<int>(l.actions.size()); ++i) {
                places.push_back({Control::ACTION, l.actions[static_cast<std::size_t>(i)], i});
            }
            if (pages() > 1) {
                places.push_back({Control::PREVIOUS, l.previous_page});
                places.push_back({Control::NEXT, l.next_page});
            }
            places.push_back({Control::TO_SETTINGS, l.players_back});
            break;
        }
    }
    return places;
}

std::vector<core::Rect> SettingsScreen::control_rects() const {
    std::vector<core::Rect> rects;
    for (const Place& place : places()) rects.push_back(place.rect);
    return rects;
}

void SettingsScreen::focus_on(Control control, int index) {
    const std::vector<Place> all = places();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].control == control && all[i].index == index) {
            m_focus = static_cast<int>(i);
            return;
        }
    }
    m_focus = 0;
}

CarerSettings& SettingsScreen::shown() {
    return m_whose.empty() ? m_pending : m_players_pending.at(m_whose);
}

const CarerSettings& SettingsScreen::shown() const {
    return m_whose.empty() ? m_pending : m_players_pending.at(m_whose);
}

void SettingsScreen::step_whose(int step, bool wrap) {
    std::vector<std::string> ids{""};
    for (const Player& player : m_list->active()) ids.push_back(player.id);
    const int count = static_cast<int>(ids.size());
    const auto at = std::find(ids.begin(), ids.end(), m_whose);
    int choice = static_cast<int>(at - ids.begin()) + step;
    choice = wrap ? (choice + count) % count : std::clamp(choice, 0, count - 1);
    m_whose = ids[static_cast<std::size_t>(choice)];
    if (m_whose.empty() || m_players_pending.count(m_whose) != 0) return;
    // A player without settings of their own starts from the device's, as they play with them.
    const auto own = m_own.find(m_whose);
    m_players_pending[m_whose] = own != m_own.end() ? own->second : m_device_saved;
}

void SettingsScreen::step_choice(int row, int step, bool wrap) {
    if (whose_row()) {
        if (row == 0) {
            step_whose(step, wrap);
            return;
        }
        --row;
    }
    const SettingRow& setting = carer_setting_rows()[static_cast<std::size_t>(row)];
    const int count = static_cast<int>(setting.choices.size());
    int choice = setting_choice(shown(), setting.key) + step;
    choice = wrap ? (choice + count) % count : std::clamp(choice, 0, count - 1);
    set_setting_choice(shown(), setting.key, choice);
}

void SettingsScreen::close_dialog() {
    m_dialog = PlayersDialog::NONE;
    m_typed.clear();
    m_composing.clear();
    m_dialog_failure.clear();
}

void SettingsScreen::close() {
    m_stage = SettingsStage::CLOSED;
    m_failure.clear();
    close_dialog();
}

void SettingsScreen::show_players() {
    m_stage = SettingsStage::PLAYERS;
    close_dialog();
    m_players_status.clear();
    m_players_status_failed = false;
    show_chosen();
    focus_on(Control::ACTION, ADD);
}

void SettingsScreen::show_chosen() {
    const int slots = static_cast<int>(m_layout.name_slots.size());
    const int count = static_cast<int>(m_list->active().size());
    if (m_chosen >= count) m_chosen = count - 1;
    if (m_chosen >= 0) m_page = m_chosen / slots;
    m_page = std::clamp(m_page, 0, pages() - 1);
}

SettingsRequest SettingsScreen::change_players(PlayersChange change) {
    m_change = std::move(change);
    const std::vector<Player> active = m_list->active();
    m_chosen_before = m_chosen >= 0 && m_chosen < static_cast<int>(active.size())
                          ? active[static_cast<std::size_t>(m_chosen)].id
                          : std::string();
    return SettingsRequest::SAVE_PLAYERS;
}

SettingsRequest SettingsScreen::keep_name() {
    const std::string name = m_typed + m_composing;
    PlayersList changed = *m_list;
    if (m_dialog == PlayersDialog::RENAME) {
        // Kept unchanged: nothing to save, and no refusal for it.
        if (clean_player_name(name) ==
            m_list->active().at(static_cast<std::size_t>(m_chosen)).name) {
            close_dialog();
            focus_on(Control::ACTION, RENAME);
            return SettingsRequest::NONE;
        }
    }
    // Tried on the list shown first, so that a refusal is said at once; the host makes the
    // change again on what the file holds then.
    const ListOutcome outcome =
        m_dialog == PlayersDialog::ADD ? changed.add(name) : changed.rename(m_chosen, name);
    if (!outcome.changed) {
        m_dialog_failure = outcome.message;
        return SettingsRequest::NONE;
    }
    m_typed = name;
    m_composing.clear();
    m_dialog_failure.clear();
    if (m_dialog == PlayersDialog::ADD)
        return change_players({PlayersChange::Kind::ADD, "", name, 0});
    return change_players({PlayersChange::Kind::RENAME,
                           m_list->active().at(static_cast<std::size_t>(m_chosen)).id, name, 0});
}

SettingsRequest SettingsScreen::act(int action) {
    m_players_status.clear();
    m_players_status_failed = false;
    if (action == ADD) {
        if (const std::optional<std::string> full = m_list->full()) {
            m_players_status = *full;
            m_players_status_failed = true;
            return SettingsRequest::NONE;
        }
        close_dialog();
        m_dialog = PlayersDialog::ADD;
        m_focus = 0;
        return SettingsRequest::NONE;
    }
    if (m_chosen < 0) {
        m_players_status = std::string(CHOOSE_FIRST);
        return SettingsRequest::NONE;
    }
    if (action == RENAME || action == REMOVE) {
        close_dialog();
        m_dialog = action == RENAME ? PlayersDialog::RENAME : PlayersDialog::REMOVE;
        if (action == RENAME)
            m_typed = m_list->active().at(static_cast<std::size_t>(m_chosen)).name;
        // The removal asks with 그만두기 focused, so a second press by mistake keeps the player.
        m_focus = action == RENAME ? 0 : 1;
        return SettingsRequest::NONE;
    }
    // 위로 or 아래로.
    const int step = action == UP ? -1 : action == DOWN ? 1 : 0;
    if (step == 0) return SettingsRequest::NONE;
    PlayersList changed = *m_list;
    const ListOutcome outcome = changed.move(m_chosen, step);
    if (!outcome.changed) {
        m_players_status = outcome.message;
        return SettingsRequest::NONE;
    }
    return change_players({PlayersChange::Kind::MOVE,
                           m_list->active().at(static_cast<std::size_t>(m_chosen)).id, "", step});
}

SettingsRequest SettingsScreen::activate(int control) {
    const std::vector<Place> all = places();
    if (control < 0 || control >= static_cast<int>(all.size())) return SettingsRequest::NONE;
    const Place place = all[static_cast<std::size_t>(control)];
    m_focus = control;
    switch (place.control) {
        case Control::CONFIRM_OPEN:
            m_stage = SettingsStage::EDIT;
            m_focus = 0;
            break;
        case Control::CONFIRM_BACK:
        case Control::CANCEL:
            close();
            break;
        case Control::ROW:
            step_choice(place.index, 1, true);
            break;
        case Control::SAVE:
            return SettingsRequest::SAVE;
        case Control::TO_PLAYERS:
            show_players();
            break;
        case Control::NAME:
            m_chosen = place.index;
            break;
        case Control::ACTION:
            return act(place.index);
        case Control::PREVIOUS:
        case Control::NEXT:
            m_page = std::clamp(m_page + (place.control == Control::NEXT ? 1 : -1), 0, pages() - 1);
            focus_on(place.control, 0);
            break;
        case Control::TO_SETTINGS: {
            m_stage = SettingsStage::EDIT;
            // A player taken off the list has no settings to show any more.
            const std::vector<Player> active = m_list->active();
            const bool listed = std::any_of(active.begin(), active.end(),
                                            [&](const Player& p) { return p.id == m_whose; });
            if (!listed) m_whose.clear();
            focus_on(Control::TO_PLAYERS, 0);
            break;
        }
        case Control::FIELD:
            break;
        case Control::YES:
            if (m_dialog == PlayersDialog::REMOVE) {
                return change_players({PlayersChange::Kind::REMOVE,
                                       m_list->active().at(static_cast<std::size_t>(m_chosen)).id,
                                       "", 0});
            }
            return keep_name();
        case Control::NO: {
            const PlayersDialog closed = m_dialog;
            close_dialog();
            focus_on(Control::ACTION, closed == PlayersDialog::ADD      ? ADD
                                      : closed == PlayersDialog::RENAME ? RENAME
                                                                        : REMOVE);
            break;
        }
    }
    return SettingsRequest::NONE;
}

SettingsRequest SettingsScreen::key(SettingsKey key) {
    if (m_stage == SettingsStage::CLOSED) return SettingsRequest::NONE;
    if (typing()) {
        switch (key) {
            case SettingsKey::PRESS:
                // While the input method composes, Return is its own: it ends the composition.
                return m_composing.empty() ? keep_name() : SettingsRequest::NONE;
            case SettingsKey::ESCAPE:
                return activate(2);
            case SettingsKey::BACKSPACE:
                // A whole character at a time, as a reader counts it: a syllable typed as its
                // letters goes at once.
                if (m_composing.empty() && !m_typed.empty()) {
                    m_typed.resize(name_without_last(m_typed).size());
                    m_dialog_failure.clear();
                }
                return SettingsRequest::NONE;
            default:
                return SettingsRequest::NONE;
        }
    }
    const std::vector<Place> all = places();
    const Control focused = all.at(static_cast<std::size_t>(m_focus)).control;
    switch (key) {
        case SettingsKey::BACKSPACE:
            return SettingsRequest::NONE;
        case SettingsKey::ESCAPE:
            // On the list Escape goes back to the settings, in a dialog it closes the dialog.
            // (the last control of both: 돌아가기 and 그만두기).
            if (m_stage == SettingsStage::PLAYERS) {
                return activate(static_cast<int>(all.size()) - 1);
            }
            close();
            return SettingsRequest::NONE;
        case SettingsKey::PRESS:
            return activate(m_focus);
        case SettingsKey::LEFT:
        case SettingsKey::RIGHT:
            // On a row the side arrows change its choice; they stop at the first and last.
            if (focused == Control::ROW) {
                step_choice(m_focus, key == SettingsKey::LEFT ? -1 : 1, false);
                return SettingsRequest::NONE;
            }
            break;
        case SettingsKey::UP:
            // Nothing lies above the whose row, which shares the title's band with the players
            // list's button: Up goes on to that button, as it does from the first row without
            // players.
            if (m_stage == SettingsStage::EDIT && whose_row() && m_focus == 0) {
                focus_on(Control::TO_PLAYERS, 0);
                return SettingsRequest::NONE;
            }
            break;
        case SettingsKey::DOWN:
            break;
    }
    static constexpr FocusDirection DIRECTIONS[] = {FocusDirection::LEFT, FocusDirection::RIGHT,
                                                    FocusDirection::UP, FocusDirection::DOWN};
    m_focus = move_focus(control_rects(), m_focus, DIRECTIONS[static_cast<int>(key)]);
    // On the list the name the ring reaches is the one chosen.
    const Place& reached = all.at(static_cast<std::size_t>(m_focus));
    if (reached.control == Control::NAME) m_chosen = reached.index;
    return SettingsRequest::NONE;
}

SettingsRequest SettingsScreen::press_at(core::Point position) {
    if (m_stage == SettingsStage::CLOSED) return SettingsRequest::NONE;
    const std::vector<core::Rect> rects = control_rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(position)) return activate(static_cast<int>(i));
    }
    // A press beside the question is a player who wants the game: it goes back. Beside the
    // removal's question it keeps the player; beside a name being typed it does nothing, so
    // that what was typed stays.
    if (m_stage == SettingsStage::CONFIRM && !m_layout.dialog.contains(position)) close();
    if (m_stage == SettingsStage::PLAYERS && m_dialog == PlayersDialog::REMOVE &&
        !m_layout.players_dialog.contains(position)) {
        return activate(1);
    }
    return SettingsRequest::NONE;
}

void SettingsScreen::saved() {
    close();
}

void SettingsScreen::save_failed(const std::string& reason) {
    m_failure = std::string(SAVE_FAILED) + ". " + reason + ".";
}

void SettingsScreen::players_changed(const PlayersChangeOutcome& outcome) {
    using Result = PlayersChangeOutcome::Result;
    using Kind = PlayersChange::Kind;
    // Other copies' changes show too; a file that could not be read leaves the list as it was.
    if (outcome.on_file) m_list = m_list->with_players(*outcome.on_file);
    const bool changed = outcome.result == Result::CHANGED;
    // The player the change was about stays chosen where the list now has them; after an add
    // it is the new player, after a removal nobody.
    std::string chosen = m_change.kind == Kind::ADD ? m_chosen_before : m_change.id;
    if (changed && m_change.kind == Kind::ADD) chosen = outcome.id;
    if (changed && m_change.kind == Kind::REMOVE) chosen.clear();
    m_chosen = chosen.empty() ? -1 : m_list->place_of(chosen).value_or(-1);
    m_chosen_before.clear();
    if (changed) m_players_notice = outcome.notice;
    if (changed) {
        m_players_status = outcome.message;
        if (!outcome.notice.empty()) {
            m_players_status += (m_players_status.empty() ? "" : " ") + outcome.notice;
        }
    } else {
        // A refusal is the list's own sentence; a failure is said as one.
        m_players_status = outcome.result == Result::FAILED
                               ? std::string(PLAYERS_SAVE_FAILED) + ". " + outcome.message + "."
                               : outcome.message;
    }
    m_players_status_failed = !changed;
    const PlayersDialog closed = m_dialog;
    if (!changed && typing()) {
        // The name stays in its field, to be kept again once the fault is mended.
        m_dialog_failure = m_players_status;
        return;
    }
    if (closed != PlayersDialog::NONE) close_dialog();
    show_chosen();
    // The page may turn with the chosen name and hold another number of names: the ring stays
    // on the button pressed.
    if (m_change.kind == Kind::MOVE) {
        focus_on(Control::ACTION, m_change.step < 0 ? UP : DOWN);
    } else if (closed != PlayersDialog::NONE) {
        focus_on(Control::ACTION, closed == PlayersDialog::ADD      ? ADD
                                  : closed == PlayersDialog::RENAME ? RENAME
                                                                    : REMOVE);
    }
}

bool SettingsScreen::typing() const {
    return m_stage == SettingsStage::PLAYERS &&
           (m_dialog == PlayersDialog::ADD || m_dialog == PlayersDialog::RENAME);
}

void SettingsScreen::text_input(std::string_view text) {
    if (!typing()) return;
    m_composing.clear();
    m_dialog_failure.clear();
    // Past the longest name a name may have, what is typed is not taken; letters that join the
    // last character (a syllable handed over as its letters) are still part of it.
    m_typed = std::string(name_start(m_typed + std::string(text), MAX_NAME_CHARACTERS));
}

void SettingsScreen::text_editing(std::string_view composition) {
    if (typing()) m_composing = std::string(composition);
}

std::optional<core::Rect> SettingsScreen::field() const {
    if (!typing()) return std::nullopt;
    return m_layout.field;
}

std::vector<std::pair<Player, CarerSettings>> SettingsScreen::players_settings() const {
    std::vector<std::pair<Player, CarerSettings>> changed;
    if (!m_list) return changed;
    for (const Player& player : m_list->active()) {
        const auto pending = m_players_pending.find(player.id);
        if (pending == m_players_pending.end()) continue;
        const auto own = m_own.find(player.id);
        const CarerSettings& before = own != m_own.end() ? own->second : m_device_saved;
        // A player without a file of their own who was only looked at keeps following the
        // device's settings.
        if (pending->second == before) continue;
        changed.emplace_back(player, pending->second);
    }
    return changed;
}

std::vector<Player> SettingsScreen::players() const {
    return m_list ? m_list->all() : std::vector<Player>{};
}

MenuScreen SettingsScreen::with_entrance(MenuScreen menu) const {
    menu.settings_entrance = m_layout.entrance;
    return menu;
}

ScreenView SettingsScreen::describe_players(SettingsScreenView view) const {
    const SettingsLayout& l = m_layout;
    view.title = {l.title, std::string(PLAYERS_TITLE), l.title_size, m_colors.header, true};
    view.rows.clear();
    view.players_entrance.reset();
    const std::vector<Player> active = m_list->active();
    std::string status = m_players_status;
    bool failed = m_players_status_failed;
    if (status.empty() && !m_players_notice.empty()) {
        status = m_players_notice;
        failed = true;
    }
    if (status.empty()) status = std::string(active.empty() ? NO_PLAYERS : PLAYERS_HELP);
    view.status = {l.players_status, status, l.explanation_size,
                   failed ? m_colors.error : m_colors.dark_gray, false};
    view.save = {};
    view.cancel = {};
    PlayersPartView part;
    // The page's names, also under a dialog, which then takes the input alone.
    const std::size_t slots = l.name_slots.size();
    for (std::size_t i = 0; i < slots; ++i) {
        const std::size_t place = static_cast<std::size_t>(m_page) * slots + i;
        if (place >= active.size()) break;
        if (static_cast<int>(place) == m_chosen) part.chosen = static_cast<int>(i);
        part.names.push_back({l.name_slots[i], active[place].name, l.name_size});
    }
    for (std::size_t i = 0; i < l.actions.size(); ++i) {
        part.actions.push_back({l.actions[i], std::string(ACTION_LABELS[i]), l.name_size});
    }
    if (pages() > 1) {
        part.actions.push_back({l.previous_page, std::string(PREVIOUS_LABEL), l.button_size});
        part.actions.push_back({l.next_page, std::string(NEXT_LABEL), l.button_size});
    }
    part.back = {l.players_back, std::string(PLAYERS_BACK_LABEL), l.button_size};
    if (m_dialog != PlayersDialog::NONE) {
        PlayersDialogView dialog;
        dialog.dialog = l.players_dialog;
        if (m_dialog == PlayersDialog::REMOVE) {
            const Player& player = active.at(static_cast<std::size_t>(m_chosen));
            // The name on a line of its own: twenty characters fill a line.
            dialog.title = {l.players_dialog_title, std::string(REMOVE_TITLE), l.button_size,
                            m_colors.black, true};
            dialog.body = {l.body_alone,
                           "'" + player.name + "' 님\n게임 기록은 지우지 않습니다. " +
                               m_list->records_folder(player) +
                               " 폴더에 그대로 남고, 진행 보고서에도 나옵니다.",
                           l.label_size, m_colors.black, true};
            dialog.yes = {l.dialog_yes, std::string(REMOVE_LABEL), l.button_size};
            dialog.no = {l.dialog_no, std::string(KEEP_ON_LABEL), l.button_size};
        } else {
            dialog.title = {l.players_dialog_title,
                            std::string(m_dialog == PlayersDialog::ADD ? ADD_TITLE : RENAME_TITLE),
                            l.button_size, m_colors.black, true};
            dialog.field = TextFieldView{l.field, m_typed, m_composing, l.button_size};
            const bool failed = !m_dialog_failure.empty();
            dialog.body = {l.body_under_field, failed ? m_dialog_failure : std::string(NAME_HINT),
                           l.label_size, failed ? m_colors.error : m_colors.black, true};
            dialog.yes = {l.dialog_yes, std::string(KEEP_LABEL), l.button_size};
            dialog.no = {l.dialog_no, std::string(CANCEL_LABEL), l.button_size};
        }
        part.dialog = dialog;
    }
    view.players = part;
    return view;
}

ScreenView SettingsScreen::describe(const MenuScreen& menu, const std::string& voice_note) const {
    const SettingsLayout& l = m_layout;
    if (m_stage == SettingsStage::CONFIRM) {
        SettingsConfirmScreen confirm;
        confirm.menu = menu;
        confirm.dialog = l.dialog;
        confirm.title = {l.dialog_title, std::string(CONFIRM_TITLE), l.button_size, m_colors.black,
                         true};
        confirm.body = {l.dialog_body, std::string(CONFIRM_BODY), l.label_size, m_colors.black,
                        true};
        confirm.open = {l.open, std::string(OPEN_LABEL), l.button_size};
        confirm.back = {l.back, std::string(BACK_LABEL), l.button_size};
        return confirm;
    }
    if (m_stage == SettingsStage::CLOSED) return menu;
    SettingsScreenView view;
    if (m_stage == SettingsStage::PLAYERS) return describe_players(view);
    view.title = {l.title, std::string(SCREEN_TITLE), l.title_size, m_colors.header, true};
    const std::vector<SettingsLayout::Row>& layout_rows = rows();
    std::size_t next_row = 0;
    if (whose_row()) {
        const SettingsLayout::Row& row = layout_rows.front();
        std::string whose(EVERYONE);
        for (const Player& player : m_list->active()) {
            if (player.id == m_whose) whose = player.name;
        }
        // A Korean character is about a font size wide: a long name is drawn smaller, so that
        // it stays on one line clear of the button's sides.
        const int room = row.choice.w - 2 * 8;
        const int name_size =
            std::min(l.label_size, room / std::max(1, static_cast<int>(characters(whose))));
        view.rows.push_back(
            {row.panel,
             {row.label, std::string(WHOSE_LABEL), l.label_size, m_colors.black, false},
             {},
             {row.choice, whose, name_size}});
        next_row = 1;
        // The row stands where the title was.
        view.title.text.clear();
    }
    const auto& settings = carer_setting_rows();
    for (std::size_t i = 0; i < settings.size() && next_row + i < layout_rows.size(); ++i) {
        const SettingRow& setting = settings[i];
        const SettingsLayout::Row& row = layout_rows[next_row + i];
        const auto choice = static_cast<std::size_t>(setting_choice(shown(), setting.key));
        const bool noted = setting.key == "read_aloud" && !voice_note.empty();
        view.rows.push_back(
            {row.panel,
             {row.label, std::string(setting.label), l.label_size, m_colors.black, false},
             {row.explanation, noted ? voice_note : std::string(setting.explanation),
              l.explanation_size, noted ? m_colors.error : m_colors.dark_gray, false},
             {row.choice, std::string(setting.choices.at(choice).label), l.label_size}});
    }
    const bool failed = !m_failure.empty();
    const bool on_whose = whose_row() && m_focus == 0;
    view.status = {l.status,
                   failed     ? m_failure
                   : on_whose ? std::string(WHOSE_EXPLANATION)
                              : std::string(HELP),
                   l.explanation_size, failed ? m_colors.error : m_colors.dark_gray, false};
    view.save = {l.save, std::string(SAVE_LABEL), l.button_size};
    view.cancel = {l.cancel, std::string(CANCEL_LABEL), l.button_size};
    if (m_list)
        view.players_entrance =
            LabelledButton{l.players_entrance, std::string(TO_PLAYERS), l.label_size};
    return view;
}

std::optional<core::Rect> SettingsScreen::focus_ring() const {
    if (m_stage == SettingsStage::CLOSED) return std::nullopt;
    const std::vector<core::Rect> rects = control_rects();
    if (m_focus < 0 || m_focus >= static_cast<int>(rects.size())) return std::nullopt;
    return rects[static_cast<std::size_t>(m_focus)];
}

}  // namespace family
