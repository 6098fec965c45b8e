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

constexpr int MARGIN = 24;
constexpr int ROW_GAP = 10;
constexpr int ROW_PADDING = 16;
constexpr int DIALOG_PADDING = 28;

// The height of one line of Korean text at `size` pixels: 1.45 of the size, rounded up, which
// holds the tallest line the system's fonts or the built-in one give.
int line_height(int size) {
    return (size * 29 + 19) / 20;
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
    const int row_h = (rows_bottom - rows_top - (count - 1) * ROW_GAP) / std::max(count, 1);
    const int label_h = line_height(layout.label_size);
    const int content_h = label_h + line_height(layout.explanation_size);
    const int choice_w = sizes.small * 11;
    for (int i = 0; i < count; ++i) {
        SettingsLayout::Row row;
        row.panel = {MARGIN, rows_top + i * (row_h + ROW_GAP), w - 2 * MARGIN, row_h};
        const int top = row.panel.y + std::max(0, (row_h - content_h) / 2);
        const int inner_left = row.panel.x + ROW_PADDING;
        const int inner_right = row.panel.right() - ROW_PADDING;
        row.choice = {inner_right - choice_w, top, choice_w, label_h};
        row.label = {inner_left, top, row.choice.x - ROW_PADDING - inner_left, label_h};
        row.explanation = {inner_left, top + label_h, inner_right - inner_left,
                           line_height(layout.explanation_size)};
        layout.rows.push_back(row);
    }
    return layout;
}

SettingsScreen::SettingsScreen(const EngineConfig& config)
    : m_colors(config.colors), m_layout(layout_settings_screen(config)) {}

void SettingsScreen::open(const CarerSettings& current) {
    m_stage = SettingsStage::CONFIRM;
    m_pending = current;
    m_focus = BACK;
    m_failure.clear();
}

int SettingsScreen::save_index() const {
    return static_cast<int>(m_layout.rows.size());
}

int SettingsScreen::cancel_index() const {
    return save_index() + 1;
}

std::vector<core::Rect> SettingsScreen::control_rects() const {
    if (m_stage == SettingsStage::CONFIRM) return {m_layout.open, m_layout.back};
    std::vector<core::Rect> rects;
    for (const SettingsLayout::Row& row : m_layout.rows) rects.push_back(row.panel);
    rects.push_back(m_layout.save);
    rects.push_back(m_layout.cancel);
    return rects;
}

void SettingsScreen::step_choice(int row, int step, bool wrap) {
    const SettingRow& setting = carer_setting_rows()[static_cast<std::size_t>(row)];
    const int count = static_cast<int>(setting.choices.size());
    int choice = setting_choice(m_pending, setting.key) + step;
    choice = wrap ? (choice + count) % count : std::clamp(choice, 0, count - 1);
    set_setting_choice(m_pending, setting.key, choice);
}

void SettingsScreen::close() {
    m_stage = SettingsStage::CLOSED;
    m_failure.clear();
}

SettingsRequest SettingsScreen::activate(int control) {
    m_focus = control;
    if (m_stage == SettingsStage::CONFIRM) {
        if (control == OPEN) {
            m_stage = SettingsStage::EDIT;
            m_focus = 0;
        } else {
            close();
        }
        return SettingsRequest::NONE;
    }
    if (control == save_index()) return SettingsRequest::SAVE;
    if (control == cancel_index()) {
        close();
        return SettingsRequest::NONE;
    }
    step_choice(control, 1, true);
    return SettingsRequest::NONE;
}

SettingsRequest SettingsScreen::key(SettingsKey key) {
    if (m_stage == SettingsStage::CLOSED) return SettingsRequest::NONE;
    const bool on_row = m_stage == SettingsStage::EDIT && m_focus < save_index();
    switch (key) {
        case SettingsKey::ESCAPE:
            close();
            return SettingsRequest::NONE;
        case SettingsKey::PRESS:
            return activate(m_focus);
        case SettingsKey::LEFT:
        case SettingsKey::RIGHT:
            // On a row the side arrows change its choice; they stop at the first and last.
            if (on_row) {
                step_choice(m_focus, key == SettingsKey::LEFT ? -1 : 1, false);
                return SettingsRequest::NONE;
            }
            break;
        case SettingsKey::UP:
        case SettingsKey::DOWN:
            break;
    }
    static constexpr FocusDirection DIRECTIONS[] = {FocusDirection::LEFT, FocusDirection::RIGHT,
                                                    FocusDirection::UP, FocusDirection::DOWN};
    m_focus = move_focus(control_rects(), m_focus, DIRECTIONS[static_cast<int>(key)]);
    return SettingsRequest::NONE;
}

SettingsRequest SettingsScreen::press_at(core::Point position) {
    if (m_stage == SettingsStage::CLOSED) return SettingsRequest::NONE;
    const std::vector<core::Rect> rects = control_rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(position)) return activate(static_cast<int>(i));
    }
    // A press beside the question is a player who wants the game: it goes back.
    if (m_stage == SettingsStage::CONFIRM && !m_layout.dialog.contains(position)) close();
    return SettingsRequest::NONE;
}

void SettingsScreen::saved() {
    close();
}

void SettingsScreen::save_failed(const std::string& reason) {
    m_failure = std::string(SAVE_FAILED) + ". " + reason + ".";
}

MenuScreen SettingsScreen::with_entrance(MenuScreen menu) const {
    menu.settings_entrance = m_layout.entrance;
    return menu;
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
    view.title = {l.title, std::string(SCREEN_TITLE), l.title_size, m_colors.header, true};
    const auto& settings = carer_setting_rows();
    for (std::size_t i = 0; i < settings.size() && i < l.rows.size(); ++i) {
        const SettingRow& setting = settings[i];
        const SettingsLayout::Row& row = l.rows[i];
        const auto choice = static_cast<std::size_t>(setting_choice(m_pending, setting.key));
        const bool noted = setting.key == "read_aloud" && !voice_note.empty();
        view.rows.push_back(
            {row.panel,
             {row.label, std::string(setting.label), l.label_size, m_colors.black, false},
             {row.explanation, noted ? voice_note : std::string(setting.explanation),
              l.explanation_size, noted ? m_colors.error : m_colors.dark_gray, false},
             {row.choice, std::string(setting.choices.at(choice).label), l.label_size}});
    }
    const bool failed = !m_failure.empty();
    view.status = {l.status, failed ? m_failure : std::string(HELP), l.explanation_size,
                   failed ? m_colors.error : m_colors.dark_gray, false};
    view.save = {l.save, std::string(SAVE_LABEL), l.button_size};
    view.cancel = {l.cancel, std::string(CANCEL_LABEL), l.button_size};
    return view;
}

std::optional<core::Rect> SettingsScreen::focus_ring() const {
    if (m_stage == SettingsStage::CLOSED) return std::nullopt;
    return control_rects()[static_cast<std::size_t>(m_focus)];
}

}  // namespace family
