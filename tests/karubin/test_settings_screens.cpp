// The carer's settings in 카루빈's desktop window: at the smallest and largest screens every text
// fits its box and nothing covers anything else; a player's stray press on the menu never opens
// them; a carer's keys and presses save them, and a failed save is said. The players list: names
// typed through SDL's text input, saved to the players file, a failed save said and nothing typed
// lost, and a player's own settings saved in their folder.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "family/drawing/focus_ring.h"
#include "family/drawing/text_wrap.h"
#include "family/engine/board_layout.h"
#include "family/players/players_store.h"
#include "family/settings/settings_file.h"
#include "karubin/content.h"
#include "karubin/language.h"
#include "tests/support/engine_harness.h"
#include "tests/support/file_text.h"

using family::GameState;
using family::SettingsStage;
using namespace test_support;

namespace {

bool overlap(core::Rect a, core::Rect b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(core::Rect inner, core::Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

std::string where(core::Rect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

class SettingsWindow {
public:
    SettingsWindow(int width, int height) {
        family::EngineConfig config = test_config(logs.path(), width, height);
        config.settings_file = logs.path() / "settings" / "settings.ini";
        game = std::make_unique<family::ChoiceGame>(std::move(config), karubin::game_content());
        host = std::make_unique<family::DesktopHost>(*game);
    }
    ~SettingsWindow() {
        host.reset();
        game.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    const family::SettingsScreen& screen() const { return host->settings().screen(); }
    SettingsStage stage() const { return screen().stage(); }
    core::Point middle_of(core::Rect rect) const { return {rect.centerx(), rect.centery()}; }
    void click(core::Point at) { push_click(at.x, at.y); }

    TempDir logs;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::DesktopHost> host;
};

// Measures with the font the window really draws with.
class Fitting {
public:
    Fitting(family::UIRenderer& renderer, core::Rect screen)
        : m_renderer(renderer), m_screen(screen) {}

    void text(const family::PlacedText& text) {
        SCOPED_TRACE(text.text);
        TTF_Font* font = m_renderer.sized_font(text.font_size);
        const auto lines = family::wrap_text(text.text, font, text.rect.w);
        for (const std::string& line : lines) {
            int w = 0;
            TTF_SizeUTF8(font, line.c_str(), &w, nullptr);
            EXPECT_LE(w, text.rect.w) << line;
        }
        EXPECT_LE(static_cast<int>(lines.size()) * TTF_FontLineSkip(font), text.rect.h)
            << lines.size() << " lines in " << where(text.rect);
        EXPECT_TRUE(inside(text.rect, m_screen)) << where(text.rect);
    }

    void button(const family::LabelledButton& button) {
        SCOPED_TRACE(button.label);
        TTF_Font* font = m_renderer.sized_font(button.font_size);
        int w = 0;
        TTF_SizeUTF8(font, button.label.c_str(), &w, nullptr);
        // Room for the label and a little on each side of it, inside the border.
        EXPECT_LE(w + 16, button.rect.w) << where(button.rect);
        EXPECT_LE(TTF_FontHeight(font), button.rect.h) << where(button.rect);
        EXPECT_TRUE(inside(button.rect, m_screen)) << where(button.rect);
    }

private:
    family::UIRenderer& m_renderer;
    core::Rect m_screen;
};

// No two parts overlap; a focused part's ring covers none of the others.
void expect_apart(const std::vector<core::Rect>& parts, const std::vector<bool>& focusable) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = 0; j < parts.size(); ++j) {
            if (i == j) continue;
            EXPECT_FALSE(overlap(parts[i], parts[j]))
                << where(parts[i]) << " and " << where(parts[j]);
            if (focusable[i]) {
                EXPECT_FALSE(overlap(family::focus_ring_rect(parts[i]), parts[j]))
                    << "ring of " << where(parts[i]) << " over " << where(parts[j]);
            }
        }
    }
}

TEST(SettingsScreenDrawing, FitsWithNothingOverlappingFromTheSmallestToTheLargestScreen) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1100, 740}, Size{1440, 900}, Size{1100, 900}, Size{1440, 740}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SettingsWindow window(size.w, size.h);
        const core::Rect screen_rect{0, 0, size.w, size.h};
        Fitting fit(window.host->renderer(), screen_rect);
        // Every row shows each of its choices at some point: the widest must fit.
        for (int choice = 0; choice < 3; ++choice) {
            family::CarerSettings settings;
            for (const family::SettingRow& row : family::carer_setting_rows()) {
                family::set_setting_choice(
                    settings, row.key, std::min(choice, static_cast<int>(row.choices.size()) - 1));
            }
            window.game->apply_settings(settings);
            push_key(SDLK_s);
            push_key(SDLK_LEFT);
            push_key(SDLK_RETURN);
            frame(*window.host);
            ASSERT_EQ(window.stage(), SettingsStage::EDIT);
            const auto view = std::get<family::SettingsScreenView>(
                window.screen().describe(family::MenuScreen{}));
            fit.text(view.title);
            fit.text(view.status);
            fit.button(view.save);
            fit.button(view.cancel);
            std::vector<core::Rect> parts{view.title.rect, view.status.rect, view.save.rect,
                                          view.cancel.rect};
            std::vector<bool> focusable{false, false, true, true};
            for (const family::SettingsRowView& row : view.rows) {
                fit.text(row.label);
                fit.text(row.explanation);
                fit.button(row.choice);
                for (const core::Rect part :
                     {row.label.rect, row.explanation.rect, row.choice.rect}) {
                    EXPECT_TRUE(inside(part, row.panel)) << where(part);
                }
                expect_apart({row.label.rect, row.explanation.rect, row.choice.rect},
                             {false, false, false});
                parts.push_back(row.panel);
                focusable.push_back(true);
            }
            expect_apart(parts, focusable);
            push_key(SDLK_ESCAPE);
            frame(*window.host);
        }
        // The failure line fits where the help was.
        family::SettingsScreen failed(window.game->config());
        failed.open({});
        failed.key(family::SettingsKey::LEFT);
        failed.key(family::SettingsKey::PRESS);
        failed.save_failed("디스크에 남은 공간이 모자랍니다");
        fit.text(std::get<family::SettingsScreenView>(failed.describe({})).status);

        push_key(SDLK_s);
        frame(*window.host);
        ASSERT_EQ(window.stage(), SettingsStage::CONFIRM);
        const auto confirm =
            std::get<family::SettingsConfirmScreen>(window.screen().describe(family::MenuScreen{}));
        fit.text(confirm.title);
        fit.text(confirm.body);
        fit.button(confirm.open);
        fit.button(confirm.back);
        for (const core::Rect part :
             {confirm.title.rect, confirm.body.rect, confirm.open.rect, confirm.back.rect}) {
            EXPECT_TRUE(inside(part, confirm.dialog)) << where(part);
        }
        expect_apart({confirm.title.rect, confirm.body.rect, confirm.open.rect, confirm.back.rect},
                     {false, false, true, true});

        // The entrance keeps clear of the menu's title and of the lines a player presses.
        const family::LabelledButton& entrance = window.screen().layout().entrance;
        fit.button(entrance);
        TTF_Font* large =
            window.host->renderer().sized_font(window.game->config().font_sizes.large);
        int title_w = 0;
        TTF_SizeUTF8(large, window.game->texts().title.value.c_str(), &title_w, nullptr);
        const core::Rect title =
            core::Rect::with_center(size.w / 2, 120, title_w, TTF_FontHeight(large));
        EXPECT_FALSE(overlap(entrance.rect, title)) << where(entrance.rect);
        EXPECT_FALSE(overlap(entrance.rect, family::menu_guide_area(window.game->config())));
        EXPECT_LT(entrance.rect.bottom(), size.h / 2);
    }
}

TEST(SettingsOnTheMenu, AStrayPressNeverOpensTheSettings) {
    struct Case {
        const char* what;
        void (*press)(SettingsWindow&);
        // The player's presses still start a game as they always did.
        bool starts_game = false;
    };
    const Case cases[] = {
        {"Space", [](SettingsWindow&) { push_key(SDLK_SPACE); }, true},
        {"Return", [](SettingsWindow&) { push_key(SDLK_RETURN); }, true},
        {"a click in the middle",
         [](SettingsWindow& w) {
             w.click({720, 450});
         },
         true},
        {"a click in the other top corner", [](SettingsWindow&) { push_click(30, 30); }, true},
        {"a click on the start line", [](SettingsWindow&) { push_click(720, 900 - 170); }, true},
        {"a tap in the middle", [](SettingsWindow&) { push_finger(0.5f, 0.5f); }, true},
        // Once the question shows, 돌아가기 has the focus and a press anywhere but 열기 does
        // nothing or goes back; a press beside the question goes back and the next one plays.
        {"S, then Space",
         [](SettingsWindow&) {
             push_key(SDLK_s);
             push_key(SDLK_SPACE);
         }},
        {"the entrance, then Return",
         [](SettingsWindow& w) {
             w.click(w.middle_of(w.screen().layout().entrance.rect));
             push_key(SDLK_RETURN);
         }},
        {"the entrance, then a tap in the middle of the question",
         [](SettingsWindow& w) {
             w.click(w.middle_of(w.screen().layout().entrance.rect));
             push_finger(0.5f, 0.5f);
         }},
        {"the entrance twice, then a tap in the middle",
         [](SettingsWindow& w) {
             w.click(w.middle_of(w.screen().layout().entrance.rect));
             w.click(w.middle_of(w.screen().layout().entrance.rect));
             push_finger(0.5f, 0.5f);
         },
         true},
    };
    for (const Case& c : cases) {
        SettingsWindow window(1440, 900);
        c.press(window);
        frame(*window.host);
        EXPECT_NE(window.stage(), SettingsStage::EDIT) << c.what;
        EXPECT_EQ(window.game->state(), c.starts_game ? GameState::PLAYING : GameState::MENU)
            << c.what;
    }
}

TEST(SettingsOnTheMenu, TheEntranceNeitherStartsAGameNorReachesTheGameWhileOpen) {
    SettingsWindow window(1100, 740);
    window.click(window.middle_of(window.screen().layout().entrance.rect));
    frame(*window.host);
    EXPECT_EQ(window.stage(), SettingsStage::CONFIRM);
    EXPECT_EQ(window.game->state(), GameState::MENU);
    // While they show, the game's own keys and the wheel are theirs: I opens no guide.
    push_key(SDLK_i);
    push_wheel(-3);
    frame(*window.host);
    EXPECT_EQ(window.game->state(), GameState::MENU);
    EXPECT_EQ(window.stage(), SettingsStage::CONFIRM);
    push_key(SDLK_ESCAPE);
    frame(*window.host);
    EXPECT_EQ(window.stage(), SettingsStage::CLOSED);
    EXPECT_EQ(window.game->state(), GameState::MENU);
    EXPECT_FALSE(window.game->session_active());
}

TEST(SettingsOnTheMenu, ACarerSavesByKeysAndPressesAndTheGameFollows) {
    SettingsWindow window(1440, 900);
    push_key(SDLK_s);
    push_key(SDLK_LEFT);
    push_key(SDLK_RETURN);
    push_key(SDLK_RIGHT);  // 정답 보여 주기: 사용
    frame(*window.host);
    const auto& layout = window.screen().layout();
    window.click(window.middle_of(layout.rows[1].choice));  // 안내 문구 시간: 3초
    window.click(window.middle_of(layout.save));
    frame(*window.host);
    EXPECT_EQ(window.stage(), SettingsStage::CLOSED);
    family::CarerSettings expected;
    expected.show_answer = true;
    expected.feedback = family::FeedbackTiming::THREE_SECONDS;
    EXPECT_EQ(window.game->settings(), expected);
    const family::SettingsFileReading saved =
        family::read_settings_file(window.game->config().settings_file);
    EXPECT_EQ(saved.settings, expected);
    EXPECT_TRUE(saved.complaints.empty());
}

// The screen saves what the carer changed on it into the file as it is then: what another copy of
// the game saved meanwhile and the carer's own lines stay, and the game follows the file.
TEST(SettingsOnTheMenu, ASaveChangesOnlyWhatTheCarerChangedAndKeepsTheRest) {
    SettingsWindow window(1440, 900);
    const std::filesystem::path file = window.game->config().settings_file;
    std::filesystem::create_directories(file.parent_path());
    const std::string carers = "# 어머니 방 PC\nvolume = 11 ; 다음 판에서 쓸 값\n";
    std::ofstream(file, std::ios::binary) << carers << "show_answer = off\n";
    push_key(SDLK_s);
    push_key(SDLK_LEFT);
    push_key(SDLK_RETURN);
    frame(*window.host);
    ASSERT_EQ(window.stage(), SettingsStage::EDIT);
    // Another copy saves `resume` while this screen is open.
    std::ofstream(file, std::ios::binary | std::ios::app) << "resume = on\n";
    push_key(SDLK_RIGHT);  // 정답 보여 주기: 사용
    frame(*window.host);
    window.click(window.middle_of(window.screen().layout().save));
    frame(*window.host);
    EXPECT_EQ(window.stage(), SettingsStage::CLOSED);
    EXPECT_EQ(read_file(file), carers + "show_answer = on\nresume = on\n");
    family::CarerSettings expected;
    expected.show_answer = true;
    expected.resume = true;
    EXPECT_EQ(window.game->settings(), expected);
}

TEST(SettingsOnTheMenu, AFailedSaveIsSaidOnTheScreenAndOnStandardError) {
    SettingsWindow window(1440, 900);
    // A file where the settings folder should be.
    const std::filesystem::path folder = window.game->config().settings_file.parent_path();
    std::ofstream(folder) << "in the way";
    push_key(SDLK_s);
    push_key(SDLK_LEFT);
    push_key(SDLK_RETURN);
    push_key(SDLK_RIGHT);
    frame(*window.host);
    testing::internal::CaptureStderr();
    window.click(window.middle_of(window.screen().layout().save));
    frame(*window.host);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.stage(), SettingsStage::EDIT);
    EXPECT_TRUE(window.screen().pending().show_answer);
    EXPECT_EQ(window.game->settings(), family::CarerSettings{});
    const auto view =
        std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
    EXPECT_NE(view.status.text.find("저장하지 못했습니다"), std::string::npos) << view.status.text;
    EXPECT_NE(said.find(window.game->config().settings_file.string()), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The settings window with players on file, the list opened from the settings screen.
class PlayersWindow : public SettingsWindow {
public:
    PlayersWindow(int width, int height, const std::vector<family::Player>& players)
        : SettingsWindow(width, height) {
        if (!players.empty()) {
            EXPECT_EQ(family::save_players(logs.path(), players), std::nullopt);
        }
    }
    void open_list() {
        push_key(SDLK_s);
        push_key(SDLK_LEFT);
        push_key(SDLK_RETURN);
        frame(*host);
        click(middle_of(screen().layout().players_entrance));
        frame(*host);
        ASSERT_EQ(stage(), SettingsStage::PLAYERS);
    }
    void action(int index) {
        click(middle_of(screen().layout().actions[static_cast<std::size_t>(index)]));
    }
    family::PlayersPartView part() const {
        return *std::get<family::SettingsScreenView>(screen().describe(family::MenuScreen{}))
                    .players;
    }
    std::vector<family::Player> on_file() const {
        return family::load_players(logs.path()).players;
    }
};

const std::vector<family::Player> TWO{{"p0001", "김영희", false}, {"p0002", "박철수", false}};

TEST(PlayersOnTheSettingsScreen, FitWithNothingOverlappingFromTheSmallestToTheLargestScreen) {
    struct Size {
        int w, h;
    };
    // Names of the longest kind: twenty wide characters.
    std::vector<family::Player> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back({family::next_player_id(players),
                           family::clean_player_name("가나다라마바사아자차카타파하가나다라마" +
                                                     std::to_string(i % 10)),
                           false});
    }
    for (const Size size : {Size{1100, 740}, Size{1440, 900}, Size{1100, 900}, Size{1440, 740}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        PlayersWindow window(size.w, size.h, players);
        const core::Rect screen_rect{0, 0, size.w, size.h};
        Fitting fit(window.host->renderer(), screen_rect);
        window.open_list();
        // The settings with whose they are: the first row, in the title's band, holds a whole
        // name, and its explanation shows in the status line while it has the ring.
        push_key(SDLK_ESCAPE);
        frame(*window.host);
        push_key(SDLK_DOWN);
        push_key(SDLK_UP);
        push_key(SDLK_RIGHT);
        frame(*window.host);
        auto settings =
            std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
        ASSERT_EQ(settings.rows.size(), family::carer_setting_rows().size() + 1);
        ASSERT_TRUE(settings.players_entrance);
        EXPECT_EQ(settings.rows[0].choice.label, players[0].name);
        EXPECT_EQ(settings.title.text, "");
        EXPECT_EQ(settings.status.text,
                  "'모든 분'은 이 컴퓨터의 설정입니다. 한 분을 고르시면 그분만의 설정을 "
                  "바꿉니다.");
        fit.text(settings.status);
        fit.button(settings.rows[0].choice);
        fit.button(*settings.players_entrance);
        std::vector<core::Rect> parts{settings.players_entrance->rect, settings.status.rect,
                                      settings.save.rect, settings.cancel.rect};
        std::vector<bool> focusable{true, false, true, true};
        for (const family::SettingsRowView& row : settings.rows) {
            fit.text(row.label);
            if (!row.explanation.text.empty()) fit.text(row.explanation);
            parts.push_back(row.panel);
            focusable.push_back(true);
            expect_apart({row.label.rect, row.explanation.rect, row.choice.rect},
                         {false, false, false});
            // Each row's words and choice stay inside its frame.
            for (const core::Rect& part : {row.label.rect, row.explanation.rect, row.choice.rect}) {
                if (part.w == 0) continue;
                EXPECT_TRUE(inside(part, row.panel)) << where(part) << " in " << where(row.panel);
            }
        }
        expect_apart(parts, focusable);
        // The same rows as without players below it.
        family::SettingsScreen alone(window.game->config());
        alone.open({});
        alone.key(family::SettingsKey::LEFT);
        alone.key(family::SettingsKey::PRESS);
        const auto without = std::get<family::SettingsScreenView>(alone.describe({}));
        for (std::size_t i = 0; i < without.rows.size(); ++i) {
            EXPECT_EQ(settings.rows[i + 1].panel, without.rows[i].panel);
        }

        // The list, with a removal's outcome in the status lines.
        window.click(window.middle_of(window.screen().layout().players_entrance));
        window.click(window.middle_of(window.screen().layout().name_slots[0]));
        frame(*window.host);
        auto view =
            std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
        const family::PlayersPartView list = *view.players;
        parts = {view.title.rect, view.status.rect, list.back.rect};
        focusable = {false, false, true};
        for (const family::LabelledButton& b : list.names) {
            fit.button(b);
            parts.push_back(b.rect);
            focusable.push_back(true);
        }
        for (const family::LabelledButton& b : list.actions) {
            fit.button(b);
            parts.push_back(b.rect);
            focusable.push_back(true);
        }
        fit.button(list.back);
        fit.text(view.status);
        expect_apart(parts, focusable);

        // The dialogs: a name being typed, a name refused, the removal's question.
        window.action(0);
        // The first player's name, in two events as an input method hands long text over.
        push_text("가나다라마바사아자차");
        push_text("카타파하가나다라마0");
        frame(*window.host);
        auto dialog = *window.part().dialog;
        ASSERT_TRUE(dialog.field);
        fit.text(dialog.title);
        fit.text(dialog.body);
        fit.button(dialog.yes);
        fit.button(dialog.no);
        EXPECT_TRUE(inside(dialog.field->rect, dialog.dialog));
        for (const core::Rect part :
             {dialog.title.rect, dialog.body.rect, dialog.yes.rect, dialog.no.rect}) {
            EXPECT_TRUE(inside(part, dialog.dialog)) << where(part);
        }
        expect_apart({dialog.title.rect, dialog.field->rect, dialog.body.rect, dialog.yes.rect,
                      dialog.no.rect},
                     {false, true, false, true, true});
        push_text("1");  // one past twenty characters: not taken, so the name is hers
        push_key(SDLK_RETURN);
        frame(*window.host);
        dialog = *window.part().dialog;
        EXPECT_EQ(dialog.body.color, window.game->config().colors.error);
        fit.text(dialog.body);
        push_key(SDLK_ESCAPE);
        window.action(2);
        frame(*window.host);
        dialog = *window.part().dialog;
        EXPECT_FALSE(dialog.field);
        fit.text(dialog.title);
        fit.text(dialog.body);
        expect_apart({dialog.title.rect, dialog.body.rect, dialog.yes.rect, dialog.no.rect},
                     {false, false, true, true});
        push_key(SDLK_LEFT);
        push_key(SDLK_RETURN);
        frame(*window.host);
        view = std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
        EXPECT_NE(view.status.text.find("p0001"), std::string::npos) << view.status.text;
        fit.text(view.status);
    }
}

TEST(PlayersOnTheSettingsScreen, AKoreanNameTypedThroughTheInputMethodIsSaved) {
    PlayersWindow window(1440, 900, TWO);
    window.open_list();
    const SDL_bool text_input_before = SDL_IsTextInputActive();
    window.action(0);
    frame(*window.host);
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The input method composes 이, 이순, then hands over 이순; the game sees none of it, nor
    // Space or S typed into the name.
    push_composition("ㅇ");
    push_composition("이");
    push_composition("이ㅅ");
    push_text("이");
    push_composition("수");
    push_composition("순");
    push_key(SDLK_RETURN);  // the input method's own while it composes
    push_text("순");
    push_composition("");
    push_key(SDLK_SPACE);
    push_text(" ");
    push_key(SDLK_s);
    push_text("s");
    frame(*window.host);
    auto field = *window.part().dialog->field;
    EXPECT_EQ(field.text, "이순 s");
    EXPECT_EQ(field.composing, "");
    // Backspace takes whole characters, held down too.
    push_key(SDLK_BACKSPACE);
    push_key(SDLK_BACKSPACE, true);
    push_text("자");
    frame(*window.host);
    EXPECT_EQ(window.part().dialog->field->text, "이순자");
    EXPECT_EQ(window.game->state(), GameState::MENU);
    EXPECT_EQ(window.on_file(), TWO);
    push_key(SDLK_RETURN);
    frame(*window.host);
    EXPECT_EQ(window.screen().dialog(), family::PlayersDialog::NONE);
    EXPECT_EQ(SDL_IsTextInputActive(), text_input_before);
    const std::vector<family::Player> expected{TWO[0], TWO[1], {"p0003", "이순자", false}};
    EXPECT_EQ(window.on_file(), expected);
    EXPECT_EQ(window.host->settings().screen().players(), expected);

    // Escape leaves a name unsaved, and then the list for the settings.
    window.action(0);
    push_text("최말순");
    push_key(SDLK_ESCAPE);
    push_key(SDLK_ESCAPE);
    frame(*window.host);
    EXPECT_EQ(window.stage(), SettingsStage::EDIT);
    EXPECT_EQ(window.on_file(), expected);
}

TEST(PlayersOnTheSettingsScreen, AFailedSaveIsSaidAndWhatWasTypedStays) {
    PlayersWindow window(1100, 740, TWO);
    window.open_list();
    // A folder where the players file's new copy should be renamed over it.
    const std::filesystem::path file = window.logs.path() / "players.csv";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    window.action(0);
    push_text("이순자");
    frame(*window.host);
    testing::internal::CaptureStderr();
    push_key(SDLK_RETURN);
    frame(*window.host);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_TRUE(window.screen().typing());
    const family::PlayersDialogView dialog = *window.part().dialog;
    EXPECT_EQ(dialog.field->text, "이순자");
    EXPECT_NE(dialog.body.text.find("저장하지 못했습니다"), std::string::npos) << dialog.body.text;
    EXPECT_EQ(window.host->settings().screen().players(), TWO);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // Mended (the folder gone, and the list with it), the same Return keeps it, with an id past
    // those the carer was shown.
    std::filesystem::remove(file);
    push_key(SDLK_RETURN);
    frame(*window.host);
    EXPECT_FALSE(window.screen().typing());
    EXPECT_EQ(window.on_file(), (std::vector<family::Player>{{"p0003", "이순자", false}}));
}

TEST(PlayersOnTheSettingsScreen, APlayerAddedElsewhereMeanwhileIsKeptAndNeverSharesAnId) {
    PlayersWindow window(1440, 900, TWO);
    window.open_list();
    // A second copy of the game, or the carer's spreadsheet, adds 이순자 after the list was read.
    const std::filesystem::path file = window.logs.path() / "players.csv";
    write_file(file, read_file(file) + "p0003,이순자,active\r\n");
    window.action(0);
    push_text("최말순");
    push_key(SDLK_RETURN);
    frame(*window.host);
    const std::vector<family::Player> four{
        TWO[0], TWO[1], {"p0003", "이순자", false}, {"p0004", "최말순", false}};
    EXPECT_EQ(window.on_file(), four);
    // The screen shows the list as the file now holds it.
    EXPECT_EQ(window.host->settings().screen().players(), four);
    EXPECT_EQ(window.part().names.size(), 4u);
}

TEST(PlayersOnTheSettingsScreen, AListNotUnderstoodWholeIsUsedAndItsTextKeptWhole) {
    PlayersWindow window(1440, 900, {});
    const std::filesystem::path file = window.logs.path() / "players.csv";
    const std::string damaged = "id,name,status\r\np0001,김영희,active\r\np0002,박철수,Active\r\n";
    write_file(file, damaged);
    testing::internal::CaptureStderr();
    window.open_list();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    // Read, never changed: the row understood is offered, and the screen says why only one.
    EXPECT_EQ(read_file(file), damaged);
    EXPECT_EQ(window.host->settings().screen().players(),
              (std::vector<family::Player>{{"p0001", "김영희", false}}));
    auto view =
        std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
    EXPECT_NE(view.status.text.find("알아볼 수 없는 줄"), std::string::npos) << view.status.text;
    window.action(0);
    push_text("이순자");
    testing::internal::CaptureStderr();
    push_key(SDLK_RETURN);
    frame(*window.host);
    said = testing::internal::GetCapturedStderr();
    // p0002 stands in the row not understood: the new player never takes it.
    EXPECT_EQ(window.on_file(), (std::vector<family::Player>{{"p0001", "김영희", false},
                                                             {"p0003", "이순자", false}}));
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(window.logs.path())) {
        if (entry.path().filename().string().rfind("players.csv.damaged-", 0) == 0) {
            kept.push_back(entry.path());
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_file(kept[0]), damaged);
    EXPECT_NE(said.find(kept[0].string()), std::string::npos) << said;
    view = std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
    EXPECT_NE(view.status.text.find(kept[0].filename().string()), std::string::npos)
        << view.status.text;
}

TEST(PlayersOnTheSettingsScreen, APlayersOwnSettingsGoToTheirFolderAndTheDevicesStay) {
    PlayersWindow window(1440, 900, TWO);
    push_key(SDLK_s);
    push_key(SDLK_LEFT);
    push_key(SDLK_RETURN);
    push_key(SDLK_RIGHT);  // 누구의 설정: 김영희
    push_key(SDLK_RIGHT);  // 박철수
    push_key(SDLK_DOWN);
    push_key(SDLK_RIGHT);  // 정답 보여 주기: 사용, his alone
    frame(*window.host);
    window.click(window.middle_of(window.screen().layout().save));
    frame(*window.host);
    EXPECT_EQ(window.stage(), SettingsStage::CLOSED);
    const std::filesystem::path his = family::player_settings_file(window.logs.path(), TWO[1]);
    family::CarerSettings expected;
    expected.show_answer = true;
    EXPECT_EQ(family::read_settings_file(his).settings, expected);
    EXPECT_FALSE(std::filesystem::exists(family::player_settings_file(window.logs.path(), TWO[0])));
    EXPECT_EQ(family::read_settings_file(window.game->config().settings_file).settings,
              family::CarerSettings{});
    EXPECT_EQ(window.game->settings(), family::CarerSettings{});

    // Opened again, his row starts from his file, hers from the device's.
    push_key(SDLK_s);
    push_key(SDLK_LEFT);
    push_key(SDLK_RETURN);
    push_key(SDLK_RIGHT);
    push_key(SDLK_RIGHT);
    frame(*window.host);
    auto view =
        std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
    EXPECT_EQ(view.rows[0].choice.label, "박철수");
    EXPECT_EQ(view.rows[1].choice.label, "사용");
    push_key(SDLK_LEFT);
    frame(*window.host);
    view = std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
    EXPECT_EQ(view.rows[1].choice.label, "사용 안 함");
}

TEST(PlayersOnTheSettingsScreen, WithoutPlayersTheSettingsShowNoWhoseRow) {
    PlayersWindow window(1440, 900, {});
    push_key(SDLK_s);
    push_key(SDLK_LEFT);
    push_key(SDLK_RETURN);
    frame(*window.host);
    const auto view =
        std::get<family::SettingsScreenView>(window.screen().describe(family::MenuScreen{}));
    EXPECT_EQ(view.rows.size(), family::carer_setting_rows().size());
    EXPECT_TRUE(view.players_entrance);
    // Looking at the list writes nothing.
    window.click(window.middle_of(window.screen().layout().players_entrance));
    push_key(SDLK_ESCAPE);
    frame(*window.host);
    EXPECT_FALSE(std::filesystem::exists(window.logs.path() / "players.csv"));
}

}  // namespace
