// The carer's settings in 카루빈's desktop window: at the smallest and largest screens every text
// fits its box and nothing covers anything else; a player's stray press on the menu never opens
// them; a carer's keys and presses save them, and a failed save is said.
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
#include "family/settings/settings_file.h"
#include "karubin/content.h"
#include "karubin/language.h"
#include "tests/support/engine_harness.h"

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

}  // namespace
