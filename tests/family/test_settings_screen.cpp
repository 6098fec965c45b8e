// The settings screen's logic without a window: what a run of keys or presses leaves (stage,
// focus, choices not yet saved, a request to save), starting from the menu's confirmation; the
// players list and its dialogs, and whose settings the rows show.
#include <gtest/gtest.h>

#include <map>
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

// The players list, opened from the settings: 김영희, 박철수 (removed), 이순자, 최말순.
class PlayersPartTest : public ::testing::Test {
protected:
    static std::vector<Player> four() {
        return {{"p0001", "김영희", false},
                {"p0002", "박철수", true},
                {"p0003", "이순자", false},
                {"p0004", "최말순", false}};
    }
    void open_list(std::vector<Player> players = four()) {
        screen.open(CarerSettings{}, PlayersList(std::move(players), "logs"));
        screen.press_at(middle(layout().open));
        ASSERT_EQ(screen.press_at(middle(layout().players_entrance)), SettingsRequest::NONE);
        ASSERT_EQ(screen.stage(), Stage::PLAYERS);
    }
    const SettingsLayout& layout() const { return screen.layout(); }
    PlayersPartView part() const {
        return *std::get<SettingsScreenView>(screen.describe(MenuScreen{})).players;
    }
    std::string status() const {
        return std::get<SettingsScreenView>(screen.describe(MenuScreen{})).status.text;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Player& p : screen.players()) {
            out.push_back(p.name + (p.removed ? "(removed)" : ""));
        }
        return out;
    }

    EngineConfig config = colour_quiz::engine_config(1280, 800, "logs");
    SettingsScreen screen{config};
};

// The host's part: the screen's change made on `on_file`, what the players file holds when it
// is written, and the outcome handed back.
PlayersChangeOutcome made_on(SettingsScreen& screen, std::vector<Player> on_file) {
    PlayersList list(std::move(on_file), "logs");
    const PlayersChange& change = screen.players_change();
    const ListOutcome done = list.apply(change);
    PlayersChangeOutcome outcome;
    outcome.result = done.changed ? PlayersChangeOutcome::Result::CHANGED
                                  : PlayersChangeOutcome::Result::REFUSED;
    outcome.on_file = list.all();
    outcome.message = done.message;
    outcome.id =
        done.changed && change.kind == PlayersChange::Kind::ADD ? list.all().back().id : change.id;
    screen.players_changed(outcome);
    return outcome;
}

// A change that could not be written, for `reason`.
void failed(SettingsScreen& screen, const std::string& reason,
            std::optional<std::vector<Player>> on_file) {
    PlayersChangeOutcome outcome;
    outcome.result = PlayersChangeOutcome::Result::FAILED;
    outcome.on_file = std::move(on_file);
    outcome.message = reason;
    outcome.id = screen.players_change().id;
    screen.players_changed(outcome);
}

constexpr int ADD = 0;
constexpr int RENAME = 1;
constexpr int REMOVE = 2;
constexpr int UP = 3;
constexpr int DOWN = 4;

SettingsRequest act(SettingsScreen& screen, int action) {
    return screen.press_at(middle(screen.layout().actions[static_cast<std::size_t>(action)]));
}

TEST_F(PlayersPartTest, KeysPressesAndTypingChangeTheListOnlyWhenKept) {
    using Run = SettingsRequest (*)(SettingsScreen&);
    // A change asked for is made by the host on the file (here holding the list shown); then
    // the list shows the file, the dialog is closed and the player changed is chosen.
    struct Case {
        const char* what;
        Run run;
        SettingsRequest last;
        std::vector<std::string> players;
        PlayersDialog dialog;
        int chosen;
        PlayersChange change = {};
    };
    const std::vector<std::string> same{"김영희", "박철수(removed)", "이순자", "최말순"};
    const Case cases[] = {
        {"a name typed and Return asks to save it last",
         [](SettingsScreen& s) {
             act(s, ADD);
             s.text_input("정");
             s.text_input("복동");
             return s.key(Key::PRESS);
         },
         SettingsRequest::SAVE_PLAYERS,
         {"김영희", "박철수(removed)", "이순자", "최말순", "정복동"},
         PlayersDialog::NONE,
         3,
         {PlayersChange::Kind::ADD, "", "정복동", 0}},
        {"the composition is kept with 확인",
         [](SettingsScreen& s) {
             act(s, ADD);
             s.text_input("정복");
             s.text_editing("동");
             return s.press_at(middle(s.layout().dialog_yes));
         },
         SettingsRequest::SAVE_PLAYERS,
         {"김영희", "박철수(removed)", "이순자", "최말순", "정복동"},
         PlayersDialog::NONE,
         3,
         {PlayersChange::Kind::ADD, "", "정복동", 0}},
        {"Return while the input method composes is the input method's",
         [](SettingsScreen& s) {
             act(s, ADD);
             s.text_editing("정");
             return s.key(Key::PRESS);
         },
         SettingsRequest::NONE, same, PlayersDialog::ADD, -1},
        {"Escape while typing leaves the list",
         [](SettingsScreen& s) {
             act(s, ADD);
             s.text_input("정복동");
             return s.key(Key::ESCAPE);
         },
         SettingsRequest::NONE, same, PlayersDialog::NONE, -1},
        {"a stray press beside the field keeps what was typed",
         [](SettingsScreen& s) {
             act(s, ADD);
             s.text_input("정복동");
             return s.press_at({2, 2});
         },
         SettingsRequest::NONE, same, PlayersDialog::ADD, -1},
        {"a name already on the list is refused in the dialog",
         [](SettingsScreen& s) {
             act(s, ADD);
             s.text_input("이순자");
             return s.key(Key::PRESS);
         },
         SettingsRequest::NONE, same, PlayersDialog::ADD, -1},
        {"without a name chosen the buttons ask for one",
         [](SettingsScreen& s) { return act(s, REMOVE); }, SettingsRequest::NONE, same,
         PlayersDialog::NONE, -1},
        {"the arrows reaching a name choose it",
         [](SettingsScreen& s) {
             s.key(Key::LEFT);
             return s.key(Key::DOWN);
         },
         SettingsRequest::NONE, same, PlayersDialog::NONE, 1},
        {"renaming starts from the name and keeps the place",
         [](SettingsScreen& s) {
             s.press_at(middle(s.layout().name_slots[0]));
             act(s, RENAME);
             s.key(Key::BACKSPACE);
             s.text_input("숙");
             return s.key(Key::PRESS);
         },
         SettingsRequest::SAVE_PLAYERS,
         {"김영숙", "박철수(removed)", "이순자", "최말순"},
         PlayersDialog::NONE,
         0,
         {PlayersChange::Kind::RENAME, "p0001", "김영숙", 0}},
        {"removing asks first, 그만두기 focused",
         [](SettingsScreen& s) {
             s.press_at(middle(s.layout().name_slots[1]));
             act(s, REMOVE);
             return s.key(Key::PRESS);
         },
         SettingsRequest::NONE, same, PlayersDialog::NONE, 1},
        {"빼기 in the question marks the player removed",
         [](SettingsScreen& s) {
             s.press_at(middle(s.layout().name_slots[1]));
             act(s, REMOVE);
             s.key(Key::LEFT);
             return s.key(Key::PRESS);
         },
         SettingsRequest::SAVE_PLAYERS,
         {"김영희", "박철수(removed)", "이순자(removed)", "최말순"},
         PlayersDialog::NONE,
         -1,
         {PlayersChange::Kind::REMOVE, "p0003", "", 0}},
        {"up moves the chosen one over the removed row",
         [](SettingsScreen& s) {
             s.press_at(middle(s.layout().name_slots[1]));
             return act(s, UP);
         },
         SettingsRequest::SAVE_PLAYERS,
         {"이순자", "박철수(removed)", "김영희", "최말순"},
         PlayersDialog::NONE,
         0,
         {PlayersChange::Kind::MOVE, "p0003", "", -1}},
        {"down from the last is refused",
         [](SettingsScreen& s) {
             s.press_at(middle(s.layout().name_slots[2]));
             return act(s, DOWN);
         },
         SettingsRequest::NONE, same, PlayersDialog::NONE, 2},
    };
    for (const Case& c : cases) {
        open_list();
        const SettingsRequest last = c.run(screen);
        EXPECT_EQ(last, c.last) << c.what;
        if (last == SettingsRequest::SAVE_PLAYERS) {
            EXPECT_EQ(screen.players_change(), c.change) << c.what;
            // Nothing changes on the screen before the file does.
            EXPECT_EQ(names(), same) << c.what;
            EXPECT_EQ(made_on(screen, four()).result, PlayersChangeOutcome::Result::CHANGED)
                << c.what;
        }
        EXPECT_EQ(names(), c.players) << c.what;
        EXPECT_EQ(screen.dialog(), c.dialog) << c.what;
        EXPECT_EQ(screen.chosen(), c.chosen) << c.what;
        EXPECT_EQ(screen.stage(), Stage::PLAYERS) << c.what;
    }
}

TEST_F(PlayersPartTest, TypingTakesWholeCharactersUpToTheLongestName) {
    open_list();
    screen.press_at(middle(layout().actions[ADD]));
    ASSERT_TRUE(screen.typing());
    screen.text_input("김영희");
    screen.key(Key::BACKSPACE);
    EXPECT_EQ(part().dialog->field->text, "김영");
    // While the input method composes, Backspace is its own.
    screen.text_editing("ㅎ");
    screen.key(Key::BACKSPACE);
    EXPECT_EQ(part().dialog->field->text, "김영");
    EXPECT_EQ(part().dialog->field->composing, "ㅎ");
    screen.text_input("가나다라마바사아자차카타파하가나다라마바사아자차");
    EXPECT_EQ(part().dialog->field->text, "김영가나다라마바사아자차카타파하가나다라");
    EXPECT_EQ(part().dialog->field->composing, "");
    // Keys other than the field's are not text: Space comes as typed text, never as a press.
    screen.key(Key::LEFT);
    screen.key(Key::UP);
    EXPECT_TRUE(screen.typing());
}

TEST_F(PlayersPartTest, ASaveThatFailsPutsTheListBackAndKeepsTheTypedName) {
    open_list();
    screen.press_at(middle(layout().actions[ADD]));
    screen.text_input("정복동");
    ASSERT_EQ(screen.key(Key::PRESS), SettingsRequest::SAVE_PLAYERS);
    failed(screen, "디스크에 남은 공간이 모자랍니다", four());
    EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "박철수(removed)", "이순자", "최말순"}));
    ASSERT_TRUE(screen.typing());
    EXPECT_EQ(part().dialog->field->text, "정복동");
    EXPECT_NE(part().dialog->body.text.find("목록을 저장하지 못했습니다. 디스크에"),
              std::string::npos);
    EXPECT_EQ(part().dialog->body.color, config.colors.error);
    // Kept again once the disk has room: saved, the dialog closes and the new name is chosen.
    ASSERT_EQ(screen.key(Key::PRESS), SettingsRequest::SAVE_PLAYERS);
    made_on(screen, four());
    EXPECT_EQ(screen.dialog(), PlayersDialog::NONE);
    EXPECT_EQ(screen.chosen(), 3);
    EXPECT_EQ(part().names[static_cast<std::size_t>(*part().chosen)].label, "정복동");
    EXPECT_NE(status().find("정복동"), std::string::npos);

    // A removal that cannot be saved leaves the player on the list and chosen.
    screen.press_at(middle(layout().name_slots[0]));
    screen.press_at(middle(layout().actions[REMOVE]));
    ASSERT_EQ(screen.press_at(middle(layout().dialog_yes)), SettingsRequest::SAVE_PLAYERS);
    const std::vector<Player> five = screen.players();
    failed(screen, "그곳에 쓸 권한이 없습니다", std::nullopt);
    EXPECT_FALSE(screen.players().front().removed);
    EXPECT_EQ(screen.chosen(), 0);
    EXPECT_EQ(screen.dialog(), PlayersDialog::NONE);
    EXPECT_NE(status().find("그곳에 쓸 권한이 없습니다"), std::string::npos);
    // Saved, the list says where the records stay.
    screen.press_at(middle(layout().actions[REMOVE]));
    const std::string question = part().dialog->body.text;
    EXPECT_NE(question.find((std::filesystem::path("logs") / "p0001").string()), std::string::npos)
        << question;
    screen.press_at(middle(layout().dialog_yes));
    made_on(screen, five);
    EXPECT_NE(status().find((std::filesystem::path("logs") / "p0001").string()), std::string::npos);
    EXPECT_EQ(screen.chosen(), -1);
}

TEST_F(PlayersPartTest, AfterAChangeTheListIsWhatTheFileHoldsWithOtherCopiesChanges) {
    open_list();
    // Another copy of the game added 한옥자 after this screen read the file.
    std::vector<Player> on_file = four();
    on_file.push_back({"p0005", "한옥자", false});
    act(screen, ADD);
    screen.text_input("정복동");
    ASSERT_EQ(screen.key(Key::PRESS), SettingsRequest::SAVE_PLAYERS);
    made_on(screen, on_file);
    EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "박철수(removed)", "이순자", "최말순",
                                                 "한옥자", "정복동"}));
    EXPECT_EQ(screen.players().back().id, "p0006");
    EXPECT_EQ(screen.chosen(), 4);

    // The name typed is taken meanwhile by another copy: refused in the dialog, which keeps it,
    // and the list shows who is on it now.
    act(screen, ADD);
    screen.text_input("강말순");
    ASSERT_EQ(screen.key(Key::PRESS), SettingsRequest::SAVE_PLAYERS);
    on_file = screen.players();
    on_file.push_back({"p0007", "강말순", false});
    EXPECT_EQ(made_on(screen, on_file).result, PlayersChangeOutcome::Result::REFUSED);
    ASSERT_TRUE(screen.typing());
    EXPECT_EQ(part().dialog->field->text, "강말순");
    EXPECT_NE(part().dialog->body.text.find("이미 목록에"), std::string::npos);
    EXPECT_EQ(screen.players(), on_file);

    // The chosen player moved elsewhere keeps the ring on the button and stays chosen.
    screen.key(Key::ESCAPE);
    screen.press_at(middle(layout().name_slots[0]));
    act(screen, DOWN);
    on_file = {{"p0003", "이순자", false}, {"p0001", "김영희", false}, {"p0004", "최말순", false}};
    made_on(screen, on_file);
    EXPECT_EQ(screen.players()[2].id, "p0001");
    EXPECT_EQ(screen.chosen(), 2);
    EXPECT_EQ(screen.focus_ring(), layout().actions[DOWN]);
}

TEST_F(PlayersPartTest, TheNoticeAboutTheFileStaysBesideTheList) {
    const std::string unread = "목록 파일에 알아볼 수 없는 줄이 있어, 알아본 분들만 보여 드립니다.";
    screen.open(CarerSettings{}, PlayersList(four(), "logs"), {}, unread);
    screen.press_at(middle(layout().open));
    screen.press_at(middle(layout().players_entrance));
    auto view = std::get<SettingsScreenView>(screen.describe(MenuScreen{}));
    EXPECT_EQ(view.status.text, unread);
    EXPECT_EQ(view.status.color, config.colors.error);
    // The change that kept the file's text aside says where, and that stays said.
    act(screen, ADD);
    screen.text_input("정복동");
    ASSERT_EQ(screen.key(Key::PRESS), SettingsRequest::SAVE_PLAYERS);
    PlayersChangeOutcome outcome;
    outcome.result = PlayersChangeOutcome::Result::CHANGED;
    outcome.on_file = four();
    outcome.on_file->push_back({"p0005", "정복동", false});
    outcome.id = "p0005";
    outcome.message = "'정복동' 님을 목록에 올렸습니다.";
    outcome.notice = "원래 파일을 players.csv.damaged-20260101-101010에 그대로 남겨 두었습니다.";
    screen.players_changed(outcome);
    EXPECT_EQ(status(), outcome.message + " " + outcome.notice);
    screen.press_at(middle(layout().name_slots[0]));
    act(screen, UP);
    EXPECT_EQ(status(), "이미 맨 위에 있습니다.");
    act(screen, RENAME);
    screen.key(Key::ESCAPE);
    EXPECT_EQ(status(), outcome.notice);
}

TEST_F(PlayersPartTest, ASyllableTypedAsItsLettersIsOneCharacter) {
    open_list();
    act(screen, ADD);
    // 김 as its three letters, handed over one by one as some input methods do, twenty times;
    // a twenty-first is not taken.
    for (int i = 0; i < 20; ++i) {
        for (const char* letter : {"\u1100", "\u1175", "\u11B7"}) screen.text_input(letter);
    }
    screen.text_input("\u1100\u1175\u11B7");
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "\u1100\u1175\u11B7";
    EXPECT_EQ(part().dialog->field->text, twenty);
    // Backspace takes the whole syllable.
    screen.key(Key::BACKSPACE);
    EXPECT_EQ(part().dialog->field->text, twenty.substr(0, twenty.size() - 9));
    ASSERT_EQ(screen.key(Key::PRESS), SettingsRequest::SAVE_PLAYERS);
    EXPECT_EQ(screen.players_change().typed, twenty.substr(0, twenty.size() - 9));
}

TEST_F(PlayersPartTest, ManyPlayersGoOnPagesAndTheChosenOneIsShown) {
    std::vector<Player> many;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        many.push_back({next_player_id(many), "이름 " + std::to_string(i + 1), false});
    }
    open_list(many);
    const std::size_t slots = layout().name_slots.size();
    ASSERT_LT(slots, many.size());
    EXPECT_EQ(part().names.size(), slots);
    screen.press_at(middle(layout().next_page));
    EXPECT_EQ(part().names.front().label, "이름 " + std::to_string(slots + 1));
    screen.press_at(middle(layout().name_slots[0]));
    EXPECT_EQ(screen.chosen(), static_cast<int>(slots));
    // Moved up past the page's top, the page follows the chosen name.
    screen.press_at(middle(layout().actions[UP]));
    made_on(screen, screen.players());
    EXPECT_EQ(part().names.front().label, "이름 1");
    ASSERT_TRUE(part().chosen.has_value());
    EXPECT_EQ(part().names[static_cast<std::size_t>(*part().chosen)].label,
              "이름 " + std::to_string(slots + 1));
    // From the last page, which holds fewer names, up to the full one before it: the ring stays
    // on 위로.
    for (int i = 0; i < MAX_PLAYERS; ++i) screen.press_at(middle(layout().next_page));
    ASSERT_LT(part().names.size(), slots);
    screen.press_at(middle(layout().name_slots[0]));
    screen.press_at(middle(layout().actions[UP]));
    made_on(screen, screen.players());
    EXPECT_EQ(part().names.size(), slots);
    EXPECT_EQ(screen.focus_ring(), layout().actions[UP]);
    // The list is full: 추가 says so at once instead of asking for a name.
    screen.press_at(middle(layout().actions[ADD]));
    EXPECT_EQ(screen.dialog(), PlayersDialog::NONE);
    EXPECT_NE(status().find("50명"), std::string::npos);
}

TEST_F(PlayersPartTest, WhoseSettingsTheRowsShowAndWhichAreSaved) {
    CarerSettings device;
    device.messages = true;
    CarerSettings own;
    own.show_answer = true;
    screen.open(device, PlayersList(four(), "logs"), {{"p0003", own}});
    screen.press_at(middle(layout().open));
    const auto view = [&] { return std::get<SettingsScreenView>(screen.describe(MenuScreen{})); };
    ASSERT_EQ(view().rows.size(), carer_setting_rows().size() + 1);
    EXPECT_EQ(view().rows[0].choice.label, "모든 분");
    // Right steps through the players on the list in order (the removed one is not offered).
    screen.key(Key::RIGHT);
    EXPECT_EQ(view().rows[0].choice.label, "김영희");
    EXPECT_EQ(screen.whose(), "p0001");
    // Without settings of her own she starts from the device's, and a change is hers alone.
    EXPECT_EQ(view().rows[3].choice.label, "사용");
    screen.key(Key::DOWN);
    screen.key(Key::RIGHT);
    screen.key(Key::UP);
    screen.key(Key::RIGHT);
    EXPECT_EQ(screen.whose(), "p0003");
    EXPECT_EQ(view().rows[1].choice.label, "사용");  // her own show_answer
    EXPECT_EQ(view().rows[3].choice.label, "사용 안 함");
    screen.key(Key::RIGHT);  // 최말순, only looked at
    screen.key(Key::RIGHT);  // the side arrows stop at the last
    EXPECT_EQ(screen.whose(), "p0004");
    // The row shares the title's band with the players list's button: Up reaches the button,
    // Down the first setting, Up again the row.
    screen.key(Key::UP);
    EXPECT_EQ(screen.focus_ring(), layout().players_entrance);
    screen.key(Key::DOWN);
    EXPECT_EQ(screen.focus_ring(), layout().rows_with_whose[1].panel);
    screen.key(Key::UP);
    EXPECT_EQ(screen.focus_ring(), layout().rows_with_whose[0].panel);
    screen.key(Key::PRESS);  // a press goes round to 모든 분
    EXPECT_EQ(view().rows[0].choice.label, "모든 분");
    EXPECT_EQ(screen.pending(), device);
    const auto saved = screen.players_settings();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].first.id, "p0001");
    CarerSettings hers = device;
    hers.show_answer = true;
    EXPECT_EQ(saved[0].second, hers);
    // The focus indices past the rows move with the extra row.
    screen.press_at(middle(layout().save));
    EXPECT_EQ(screen.focus(), static_cast<int>(carer_setting_rows().size()) + 1);
}

}  // namespace
}  // namespace family
