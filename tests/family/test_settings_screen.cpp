// The settings screen's logic without a window: what a run of keys or presses leaves (stage,
// focus, choices not yet saved, a request to save), starting from the menu's confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/settings/settings_screen.h"
#include "sibling_game/colour_quiz_settings.h"

namespace family {
namespace {

using Key = SettingsKey;
using Stage = SettingsStage;

const int ROWS = static_cast<int>(carer_setting_rows().size());
const int SAVE = ROWS;
const int CANCEL = ROWS + 1;

// `head`, then Down `downs` times, then `tail`.
std::vector<SettingsKey> keys(std::vector<SettingsKey> head, int downs,
                              const std::vector<SettingsKey>& tail) {
    head.insert(head.end(), static_cast<std::size_t>(downs), SettingsKey::DOWN);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

CarerSettings with(void (*change)(CarerSettings&)) {
    CarerSettings settings;
    change(settings);
    return settings;
}

class SettingsScreenTest : public ::testing::Test {
protected:
    EngineConfig config = colour_quiz::engine_config(1280, 800, "logs");
    SettingsScreen screen{config};
};

TEST_F(SettingsScreenTest, KeysMoveTheFocusAndChangeTheChoices) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Stage stage;
        int focus;
        CarerSettings pending;
        SettingsRequest last = SettingsRequest::NONE;
    };
    const Case cases[] = {
        {"opens on the question, 돌아가기 focused", {}, Stage::CONFIRM, 1, {}},
        {"a stray press goes back", {Key::PRESS}, Stage::CLOSED, 1, {}},
        {"so does Escape", {Key::ESCAPE}, Stage::CLOSED, 1, {}},
        {"so do arrows away from 열기", {Key::RIGHT, Key::DOWN, Key::PRESS}, Stage::CLOSED, 1, {}},
        {"열기 leads to the first row", {Key::LEFT, Key::PRESS}, Stage::EDIT, 0, {}},
        {"Right changes a row",
         {Key::LEFT, Key::PRESS, Key::RIGHT},
         Stage::EDIT,
         0,
         with([](CarerSettings& s) { s.show_answer = true; })},
        {"the side arrows stop at the ends",
         {Key::LEFT, Key::PRESS, Key::DOWN, Key::RIGHT, Key::RIGHT, Key::RIGHT, Key::LEFT},
         Stage::EDIT,
         1,
         with([](CarerSettings& s) { s.feedback = FeedbackTiming::THREE_SECONDS; })},
        {"Left at the first choice stays", {Key::LEFT, Key::PRESS, Key::LEFT}, Stage::EDIT, 0, {}},
        {"presses go round the choices",
         {Key::LEFT, Key::PRESS, Key::DOWN, Key::PRESS, Key::PRESS, Key::PRESS, Key::PRESS},
         Stage::EDIT,
         1,
         with([](CarerSettings& s) { s.feedback = FeedbackTiming::THREE_SECONDS; })},
        {"Down past the last row reaches 저장, then stays",
         keys({Key::LEFT, Key::PRESS}, ROWS + 1, {}),
         Stage::EDIT,
         SAVE,
         {}},
        {"Right from 저장 is 취소, which closes",
         keys({Key::LEFT, Key::PRESS, Key::RIGHT}, ROWS, {Key::RIGHT, Key::PRESS}), Stage::CLOSED,
         CANCEL, with([](CarerSettings& s) { s.show_answer = true; })},
        {"Up from 저장 is the last row", keys({Key::LEFT, Key::PRESS}, ROWS, {Key::UP, Key::RIGHT}),
         Stage::EDIT, ROWS - 1,
         with([](CarerSettings& s) { s.read_aloud = ReadAloud::ON_REQUEST; })},
        {"저장 asks the host to save",
         keys(keys({Key::LEFT, Key::PRESS}, 3, {Key::RIGHT}), ROWS - 3, {Key::PRESS}), Stage::EDIT,
         SAVE, with([](CarerSettings& s) { s.resume = true; }), SettingsRequest::SAVE},
        {"Escape on the screen is 취소",
         {Key::LEFT, Key::PRESS, Key::ESCAPE},
         Stage::CLOSED,
         0,
         {}},
    };
    for (const Case& c : cases) {
        screen.open(CarerSettings{});
        SettingsRequest last = SettingsRequest::NONE;
        for (const Key key : c.keys) last = screen.key(key);
        EXPECT_EQ(screen.stage(), c.stage) << c.what;
        EXPECT_EQ(screen.focus(), c.focus) << c.what;
        EXPECT_EQ(screen.pending(), c.pending) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
}

core::Point middle(core::Rect rect) {
    return {rect.centerx(), rect.centery()};
}

TEST_F(SettingsScreenTest, PressesAnswerOnlyOnTheButtonsAndRows) {
    const SettingsLayout& layout = screen.layout();
    screen.open(CarerSettings{});
    // On the dialog beside its buttons nothing happens, beside the dialog the press goes back,
    // and 열기 opens the screen.
    EXPECT_EQ(screen.press_at({layout.dialog.x + 4, layout.dialog.y + 4}), SettingsRequest::NONE);
    EXPECT_EQ(screen.stage(), Stage::CONFIRM);
    screen.press_at({2, 2});
    EXPECT_EQ(screen.stage(), Stage::CLOSED);
    screen.open(CarerSettings{});
    screen.press_at(middle(layout.open));
    ASSERT_EQ(screen.stage(), Stage::EDIT);

    // A row's panel, also beside its choice, changes that row and takes the focus.
    const SettingsLayout::Row& stop_row = layout.rows[4];
    screen.press_at({stop_row.panel.x + 4, stop_row.panel.y + 4});
    EXPECT_EQ(screen.focus(), 4);
    EXPECT_TRUE(screen.pending().stop_button);
    // Between two rows is no row.
    screen.press_at({stop_row.panel.centerx(), stop_row.panel.bottom() + 2});
    EXPECT_TRUE(screen.pending().stop_button);
    EXPECT_EQ(screen.press_at(middle(layout.save)), SettingsRequest::SAVE);
    EXPECT_EQ(screen.focus(), SAVE);
    screen.press_at(middle(layout.cancel));
    EXPECT_EQ(screen.stage(), Stage::CLOSED);
}

TEST_F(SettingsScreenTest, AFailedSaveKeepsTheChoicesAndSaysWhy) {
    CarerSettings current;
    current.messages = true;
    screen.open(current);
    screen.press_at(middle(screen.layout().open));
    screen.key(Key::RIGHT);
    ASSERT_EQ(screen.press_at(middle(screen.layout().save)), SettingsRequest::SAVE);
    screen.save_failed("그곳에 쓸 권한이 없습니다");
    EXPECT_EQ(screen.stage(), Stage::EDIT);
    CarerSettings expected = current;
    expected.show_answer = true;
    EXPECT_EQ(screen.pending(), expected);
    const auto view = std::get<SettingsScreenView>(screen.describe(MenuScreen{}));
    EXPECT_EQ(view.status.text, "설정을 저장하지 못했습니다. 그곳에 쓸 권한이 없습니다.");
    EXPECT_EQ(view.status.color, config.colors.error);
    EXPECT_EQ(view.rows[0].choice.label, "사용");

    screen.saved();
    EXPECT_EQ(screen.stage(), Stage::CLOSED);
    // Opened again, it starts from the settings it is given and without the failure.
    screen.open(current);
    screen.press_at(middle(screen.layout().open));
    EXPECT_EQ(screen.pending(), current);
    EXPECT_NE(std::get<SettingsScreenView>(screen.describe(MenuScreen{})).status.color,
              config.colors.error);
}

TEST_F(SettingsScreenTest, TheReadAloudRowSaysWhyNoVoiceCanBeHeard) {
    screen.open(CarerSettings{});
    screen.press_at(middle(screen.layout().open));
    const auto plain = std::get<SettingsScreenView>(screen.describe(MenuScreen{}));
    const auto noted =
        std::get<SettingsScreenView>(screen.describe(MenuScreen{}, "한국어 음성이 없습니다."));
    ASSERT_EQ(noted.rows.size(), plain.rows.size());
    for (std::size_t i = 0; i < noted.rows.size(); ++i) {
        const bool read_aloud = carer_setting_rows()[i].key == "read_aloud";
        SCOPED_TRACE(carer_setting_rows()[i].key);
        EXPECT_EQ(noted.rows[i].label, plain.rows[i].label);
        EXPECT_EQ(noted.rows[i].choice, plain.rows[i].choice);
        if (read_aloud) {
            EXPECT_EQ(noted.rows[i].explanation.text, "한국어 음성이 없습니다.");
            EXPECT_EQ(noted.rows[i].explanation.color, config.colors.error);
            EXPECT_EQ(noted.rows[i].explanation.rect, plain.rows[i].explanation.rect);
        } else {
            EXPECT_EQ(noted.rows[i], plain.rows[i]);
        }
    }
}

}  // namespace
}  // namespace family
