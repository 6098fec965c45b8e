// Players in the engine, through the sibling game 색깔 찾기: nothing changes without players, one
// player plays unasked into their own folder, two or more are asked who is playing (keys, presses
// and pages of names), and each player's own settings and level reached follow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "family/engine/board_layout.h"
#include "family/engine/frame_description.h"
#include "tests/support/colour_quiz_harness.h"

using family::ChooserAction;
using family::FocusDirection;
using family::GameState;
using family::Player;
using namespace test_support;

namespace {

namespace fs = std::filesystem;

const char* const ANSWERS = "colour_quiz_answers.csv";

std::vector<Player> named(int count) {
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        players.push_back({family::next_player_id(players), "이름" + std::to_string(i + 1), false});
    }
    return players;
}

core::Point centre(core::Rect rect) {
    return {rect.centerx(), rect.centery()};
}

bool overlap(core::Rect a, core::Rect b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class PlayersEngineTest : public ::testing::Test {
protected:
    // From level 1's study screens to its first question, then one right answer and its message.
    void answer_one() {
        while (game.level_study_active() || game.study_phase()) game.press();
        ASSERT_EQ(game.state(), GameState::PLAYING);
        game.answer(game.current_trial().correct_index);
        while (game.state() == GameState::FEEDBACK) game.frame_passed();
    }
    // The `player` column of every answer row in `folder`.
    std::vector<std::string> answer_players(const fs::path& folder) const {
        std::vector<std::string> players;
        const auto rows = read_rows(folder / ANSWERS);
        for (std::size_t i = 1; i < rows.size(); ++i)
            players.push_back(split_fields(rows[i]).at(1));
        return players;
    }
    std::vector<family::ChooserButton> buttons() const { return game.chooser_buttons(); }
    int index_of(ChooserAction action) const {
        const auto all = buttons();
        const auto at = std::find_if(all.begin(), all.end(),
                                     [&](const auto& button) { return button.action == action; });
        return at == all.end() ? -1 : static_cast<int>(at - all.begin());
    }

    TempDir logs;
    family::ChoiceGame game{quiz_config(logs.path()), colour_quiz::game_content()};
};

TEST_F(PlayersEngineTest, WithoutActivePlayersTheGamePlaysAndRecordsAsAlways) {
    for (const std::vector<Player>& players :
         {std::vector<Player>{},
          std::vector<Player>{{"p0001", "영희", true}, {"p0002", "민수", true}}}) {
        game.set_players(players);
        game.start_new_game();
        EXPECT_EQ(game.state(), GameState::PLAYING);
        EXPECT_FALSE(game.player());
        answer_one();
        game.leave_game();
    }
    EXPECT_EQ(read_rows(logs.path() / COLOUR_QUIZ_LOG).size(), 3u);
    EXPECT_EQ(answer_players(logs.path()), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(fs::exists(logs.path() / "p0001"));
    EXPECT_FALSE(fs::exists(logs.path() / "p0002"));
}

TEST_F(PlayersEngineTest, OnePlayerIsNeverAskedAndTheirRecordsGoToTheirFolder) {
    game.set_players({{"p0001", "영희", true}, {"p0002", "민수", false}});
    ASSERT_TRUE(game.player());
    EXPECT_EQ(game.player()->id, "p0002");
    const family::FrameDescription menu = family::describe_frame(game);
    game.start_new_game();
    EXPECT_EQ(game.state(), GameState::PLAYING);
    answer_one();
    game.leave_game();
    // The menu is the one every game shows, the same player still playing.
    EXPECT_EQ(family::describe_frame(game), menu);
    EXPECT_EQ(game.player()->id, "p0002");
    const fs::path folder = logs.path() / "p0002";
    EXPECT_EQ(read_rows(folder / COLOUR_QUIZ_LOG).size(), 2u);
    EXPECT_EQ(answer_players(folder), std::vector<std::string>{"p0002"});
    EXPECT_FALSE(fs::exists(logs.path() / COLOUR_QUIZ_LOG));
    EXPECT_FALSE(fs::exists(logs.path() / ANSWERS));
}

TEST_F(PlayersEngineTest, TwoPlayersAreAskedAndEachRecordLandsInItsOwnFolder) {
    game.set_players({{"p0001", "영희", false}, {"p0002", "Park, \"Min\"", false}});
    EXPECT_FALSE(game.player());
    for (int round = 0; round < 2; ++round) {
        game.start_new_game();
        ASSERT_EQ(game.state(), GameState::CHOOSE_PLAYER);
        const family::FrameDescription frame = family::describe_frame(game);
        const auto* chooser = std::get_if<family::ChooserScreen>(&frame.screen);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->heading.text, "누가 하시나요?");
        ASSERT_EQ(chooser->names.size(), 2u);
        EXPECT_EQ(chooser->names[0].text, "영희");
        EXPECT_EQ(chooser->names[1].text, "Park, \"Min\"");
        EXPECT_TRUE(chooser->page_line.text.empty());
        game.choose_player(round == 0 ? 1 : 0);
        EXPECT_EQ(game.state(), GameState::PLAYING);
        answer_one();
        game.leave_game();
        // Back on the menu nobody plays until the next choice.
        EXPECT_EQ(game.state(), GameState::MENU);
        EXPECT_FALSE(game.player());
    }
    for (const char* id : {"p0001", "p0002"}) {
        EXPECT_EQ(read_rows(logs.path() / id / COLOUR_QUIZ_LOG).size(), 2u) << id;
        EXPECT_EQ(answer_players(logs.path() / id), std::vector<std::string>{id});
    }
    EXPECT_FALSE(fs::exists(logs.path() / COLOUR_QUIZ_LOG));
}

TEST_F(PlayersEngineTest, EveryWayToStartAsksFirstAndEveryWayBackWritesNothing) {
    game.set_players(named(3));
    const auto ways_back = std::vector<std::function<void()>>{
        [&] { game.leave_chooser(); },
        [&] {
            game.press_at(
                centre(buttons()[static_cast<std::size_t>(index_of(ChooserAction::BACK))].rect));
        },
        [&] {
            // The ring moved down from the names reaches "돌아가기"; Space takes it.
            for (int i = 0; i < 4; ++i) game.move_focus(FocusDirection::DOWN);
            ASSERT_EQ(game.chooser_focus(), index_of(ChooserAction::BACK));
            game.press();
        },
    };
    const auto ways_in = std::vector<std::function<void()>>{
        [&] { game.start_new_game(); },
        [&] { game.start_new_game_by_page(); },
        [&] { game.press(); },
        [&] {
            game.press_at({10, 10});
        },
    };
    for (const auto& way_in : ways_in) {
        for (const auto& way_back : ways_back) {
            way_in();
            ASSERT_EQ(game.state(), GameState::CHOOSE_PLAYER);
            EXPECT_EQ(game.chooser_focus(), 0);
            way_back();
            EXPECT_EQ(game.state(), GameState::MENU);
        }
    }
    EXPECT_FALSE(game.session_active());
    EXPECT_TRUE(fs::is_empty(logs.path()));
}

TEST_F(PlayersEngineTest, NamesAreChosenByKeysAndPressesAsAnswersAre) {
    game.set_players(named(5));
    game.start_new_game();
    // Three to a row: right, then down from the second name reaches the fifth.
    game.move_focus(FocusDirection::RIGHT);
    EXPECT_EQ(game.chooser_focus(), 1);
    game.move_focus(FocusDirection::DOWN);
    EXPECT_EQ(game.chooser_focus(), 4);
    // A press beside every button changes nothing.
    game.press_at({2, 2});
    EXPECT_EQ(game.state(), GameState::CHOOSE_PLAYER);
    EXPECT_EQ(family::describe_frame(game).moving.focus_ring, buttons()[4].rect);
    game.press();
    EXPECT_EQ(game.player()->id, "p0005");
    game.leave_game();

    game.start_new_game();
    game.press_at(centre(buttons()[2].rect));
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.player()->id, "p0003");
}

TEST_F(PlayersEngineTest, NamesThatDoNotFitGoOnPages) {
    const std::vector<Player> players = named(family::MAX_PLAYERS);
    game.set_players(players);
    game.start_new_game();
    const int per_page = static_cast<int>(family::chooser_layout(game.config()).names.size());
    const int pages = (family::MAX_PLAYERS + per_page - 1) / per_page;
    ASSERT_GT(pages, 1);
    EXPECT_EQ(game.chooser_page_count(), pages);
    std::vector<std::string> seen;
    for (int page = 0; page < pages; ++page) {
        ASSERT_EQ(game.chooser_page(), page);
        EXPECT_EQ(index_of(ChooserAction::PREVIOUS) >= 0, page > 0) << page;
        EXPECT_EQ(index_of(ChooserAction::NEXT) >= 0, page + 1 < pages) << page;
        const family::FrameDescription frame = family::describe_frame(game);
        const auto* chooser = std::get_if<family::ChooserScreen>(&frame.screen);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->page_line.text,
                  std::to_string(page + 1) + " / " + std::to_string(pages));
        for (const auto& name : chooser->names) seen.push_back(name.text);
        if (page + 1 < pages) {
            // "다음" by a press: the ring stays on it while there is a page after.
            game.press_at(
                centre(buttons()[static_cast<std::size_t>(index_of(ChooserAction::NEXT))].rect));
            const int expected = page + 2 < pages ? index_of(ChooserAction::NEXT) : 0;
            EXPECT_EQ(game.chooser_focus(), expected) << page;
        }
    }
    ASSERT_EQ(seen.size(), players.size());
    for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(seen[i], players[i].name);
    // Back one page by keys, and the first name there is the page's own.
    game.move_focus(FocusDirection::DOWN);
    game.move_focus(FocusDirection::DOWN);
    game.move_focus(FocusDirection::DOWN);
    game.move_focus(FocusDirection::DOWN);
    game.move_focus(FocusDirection::DOWN);
    for (int i = 0; i < 4; ++i) game.move_focus(FocusDirection::LEFT);
    ASSERT_EQ(game.chooser_focus(), index_of(ChooserAction::PREVIOUS));
    game.press();
    EXPECT_EQ(game.chooser_page(), pages - 2);
    game.press_at(centre(buttons()[0].rect));
    EXPECT_EQ(game.player()->id, players[static_cast<std::size_t>((pages - 2) * per_page)].id);
}

TEST_F(PlayersEngineTest, APlayersOwnSettingsApplyWhileTheyPlay) {
    family::CarerSettings device;
    device.show_answer = true;
    game.apply_settings(device);
    const std::vector<Player> players = named(2);
    fs::create_directories(logs.path() / "p0002");
    std::ofstream(logs.path() / "p0002" / "settings.ini") << "stop_button = on\nfeedback = 3s\n";
    std::vector<std::string> warnings;
    game.set_players(players, [&](const std::string& line) { warnings.push_back(line); });

    game.start_new_game();
    game.choose_player(0);
    EXPECT_EQ(game.settings(), device);
    game.leave_game();

    game.start_new_game();
    game.choose_player(1);
    EXPECT_TRUE(game.settings().stop_button);
    EXPECT_EQ(game.settings().feedback, family::FeedbackTiming::THREE_SECONDS);
    EXPECT_FALSE(game.settings().show_answer);
    EXPECT_TRUE(game.stop_button_rect());
    EXPECT_EQ(game.device_settings(), device);
    EXPECT_TRUE(warnings.empty());
    game.leave_game();
    // The device's settings again on the menu.
    EXPECT_EQ(game.settings(), device);

    // A line the file does not understand is told once the player is chosen.
    std::ofstream(logs.path() / "p0002" / "settings.ini", std::ios::app) << "colour = pink\n";
    game.start_new_game();
    game.choose_player(1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("settings.ini"), std::string::npos);
}

TEST_F(PlayersEngineTest, EachPlayerGoesOnAtTheirOwnLevel) {
    const std::vector<Player> players = named(2);
    // 영희 answered level 2's last question before; 민수 never played.
    fs::create_directories(logs.path() / "p0001");
    std::ofstream(logs.path() / "p0001" / ANSWERS, std::ios::binary)
        << "game,player,session_started_at,answered_at,level,question,kind,item,chosen,"
           "chosen_kind,correct,response_ms\r\n"
        << "colour_quiz,p0001,2026-12-17T09:00:00,2026-12-17T09:01:00,2,4,name,빨강,1,"
           "correct,1,2300\r\n";
    // The device's own record reached level 3 before there were players; it is nobody's now.
    std::ofstream(logs.path() / ANSWERS, std::ios::binary)
        << "game,player,session_started_at,answered_at,level,question,kind,item,chosen,"
           "chosen_kind,correct,response_ms\r\n"
        << "colour_quiz,,2026-12-16T09:00:00,2026-12-16T09:01:00,3,1,name,빨강,1,"
           "correct,1,2300\r\n";
    family::CarerSettings resume;
    resume.resume = true;
    game.apply_settings(resume);
    game.set_players(players);

    // The menu offers to go on without a level: it is not known whose it is.
    const family::FrameDescription frame = family::describe_frame(game);
    const auto* menu = std::get_if<family::MenuScreen>(&frame.screen);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->resume);
    EXPECT_EQ(menu->resume->line, "R: 이어서 하기");
    EXPECT_EQ(game.resume_level(), 0);

    game.press_at(centre(menu->resume->area));
    ASSERT_EQ(game.state(), GameState::CHOOSE_PLAYER);
    game.choose_player(0);
    EXPECT_EQ(game.level_info().level, 3);
    game.leave_game();

    game.resume_game();
    game.choose_player(1);
    EXPECT_EQ(game.level_info().level, 1);
    game.leave_game();

    // Started from the start line, the chosen player begins at level 1 all the same.
    game.start_new_game();
    game.choose_player(0);
    EXPECT_EQ(game.level_info().level, 1);
}

// The page reads each player's record from its storage, which answers frames later than a file:
// a player chosen to go on before then waits for their level instead of starting at level 1.
TEST_F(PlayersEngineTest, AChoiceToGoOnWaitsUntilTheLevelsAreRead) {
    family::CarerSettings resume;
    resume.resume = true;
    game.apply_settings(resume);
    game.set_players(named(2));
    game.set_levels_pending(true);

    game.resume_game();
    ASSERT_EQ(game.state(), GameState::CHOOSE_PLAYER);
    game.choose_player(0);
    EXPECT_EQ(game.state(), GameState::CHOOSE_PLAYER);
    EXPECT_TRUE(game.choice_waits_for_levels());
    const family::FrameDescription frame = family::describe_frame(game);
    const auto* chooser = std::get_if<family::ChooserScreen>(&frame.screen);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->page_line.text, "지난번 단계를 찾고 있습니다");

    // The host has read the record: 영희 answered level 2's last question.
    fs::create_directories(logs.path() / "p0001");
    std::ofstream(logs.path() / "p0001" / ANSWERS, std::ios::binary)
        << "game,player,session_started_at,answered_at,level,question,kind,item,chosen,"
           "chosen_kind,correct,response_ms\r\n"
        << "colour_quiz,p0001,2026-12-17T09:00:00,2026-12-17T09:01:00,2,4,name,빨강,1,"
           "correct,1,2300\r\n";
    game.set_levels_pending(false);
    EXPECT_FALSE(game.choice_waits_for_levels());
    EXPECT_EQ(game.state(), GameState::PLAYING);
    EXPECT_EQ(game.level_info().level, 3);
    game.leave_game();

    // A new game starts at level 1 whatever is read, so nothing waits; going back forgets a
    // kept choice.
    game.set_levels_pending(true);
    game.start_new_game();
    game.choose_player(1);
    EXPECT_EQ(game.level_info().level, 1);
    game.leave_game();
    game.resume_game();
    game.choose_player(1);
    game.leave_chooser();
    game.set_levels_pending(false);
    EXPECT_EQ(game.state(), GameState::MENU);
}

TEST_F(PlayersEngineTest, AListChangedDuringAGameCountsFromTheMenu) {
    game.set_players(named(2));
    game.start_new_game();
    game.choose_player(0);
    game.set_players(named(3));
    EXPECT_EQ(game.player()->id, "p0001");
    answer_one();
    game.leave_game();
    EXPECT_EQ(answer_players(logs.path() / "p0001"), std::vector<std::string>{"p0001"});
    // Down to one player on the menu: that player plays unasked.
    game.set_players({{"p0003", "순자", false}});
    EXPECT_EQ(game.player()->id, "p0003");
    game.start_new_game();
    EXPECT_EQ(game.state(), GameState::PLAYING);
    game.leave_game();
    // None left: the log folder itself again.
    game.set_players({});
    EXPECT_FALSE(game.player());
    game.start_new_game();
    answer_one();
    game.leave_game();
    EXPECT_EQ(answer_players(logs.path()), std::vector<std::string>{""});
}

TEST(ChooserLayoutTest, NamesAndButtonsStayApartAndOnScreen) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1440, 900}, {1280, 800}, {1306, 740}, {1100, 740}, {1024, 600}}) {
        const family::EngineConfig config = quiz_config("logs", width, height);
        const family::ChooserLayout layout = family::chooser_layout(config);
        std::vector<core::Rect> all = layout.names;
        all.insert(all.end(), {layout.previous, layout.back, layout.next});
        ASSERT_GE(layout.names.size(), 3u) << width;
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(all[i].x >= 0 && all[i].y >= 0 && all[i].right() <= width &&
                        all[i].bottom() <= height)
                << width << " " << i;
            EXPECT_GE(all[i].h, 80) << width << " " << i;
            EXPECT_GE(all[i].y, layout.page_line.bottom()) << width << " " << i;
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_FALSE(overlap(all[i], all[j])) << width << " " << i << " " << j;
            }
        }
        // A hand reaching for the last row of names does not land on the buttons under it.
        EXPECT_GE(layout.back.y - layout.names.back().bottom(), 40) << width;
    }
}

}  // namespace
