// The players file on disk: a damaged one is kept aside and never written over, a save replaces
// the file whole or says why it could not, and removing or renaming a player keeps the records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "family/players/players_store.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

namespace family {
namespace {

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class PlayersStoreTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    fs::path logs = dir.path() / "session_logs";
    fs::path file = logs / "players.csv";
};

TEST_F(PlayersStoreTest, NoFileIsNoPlayersAndNoWord) {
    const PlayersLoad load = load_players(logs);
    EXPECT_TRUE(load.players.empty());
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_FALSE(load.kept_aside);
    EXPECT_FALSE(fs::exists(logs));
}

TEST_F(PlayersStoreTest, SavedListsComeBackAndLeaveNothingBeside) {
    const std::vector<Player> players = {
        {"p0001", "김영희", false}, {"p0002", "Park, \"Min\"", false}, {"p0003", "🌸순자", true}};
    ASSERT_EQ(save_players(logs, players), std::nullopt);
    const PlayersLoad load = load_players(logs);
    EXPECT_EQ(load.players, players);
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_EQ(names_in(logs), std::vector<std::string>{"players.csv"});
    EXPECT_EQ(read_file(file).substr(0, 16), "id,name,status\r\n");
}

TEST_F(PlayersStoreTest, RemovingAndRenamingKeepTheRecords) {
    std::vector<Player> players = {{"p0001", "김영희", false}, {"p0002", "박민수", false}};
    ASSERT_EQ(save_players(logs, players), std::nullopt);
    for (const Player& player : players) {
        fs::create_directories(player_log_dir(logs, player));
        write_file(player_log_dir(logs, player) / "karubin_answers.csv", "rows of " + player.id);
    }
    // Renamed: the id, and so the folder, stays; removed: marked, never dropped.
    players[0].name = "김영희 할머니";
    players[1].removed = true;
    ASSERT_EQ(save_players(logs, players), std::nullopt);
    const PlayersLoad load = load_players(logs);
    EXPECT_EQ(load.players, players);
    EXPECT_EQ(read_file(logs / "p0001" / "karubin_answers.csv"), "rows of p0001");
    EXPECT_EQ(read_file(logs / "p0002" / "karubin_answers.csv"), "rows of p0002");
    EXPECT_EQ(active_players(load.players).size(), 1u);
    // A new player never gets the removed one's folder.
    EXPECT_EQ(next_player_id(load.players, player_folders_in(logs)), "p0003");
}

TEST_F(PlayersStoreTest, ADamagedFileIsKeptAsideWithTheRowsUnderstood) {
    fs::create_directories(logs);
    const std::string damaged = "id,name,status\r\np0001,영희,active\r\np0002,\"민수,active\r\n";
    write_file(file, damaged);
    const PlayersLoad first = load_players(logs);
    EXPECT_EQ(first.players, (std::vector<Player>{{"p0001", "영희", false}}));
    ASSERT_TRUE(first.kept_aside);
    EXPECT_EQ(read_file(*first.kept_aside), damaged);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(first.kept_aside->filename().string().rfind("players.csv.damaged-", 0), 0u);
    ASSERT_FALSE(first.warnings.empty());
    EXPECT_NE(first.warnings.back().find(first.kept_aside->filename().string()), std::string::npos);

    // The same damage a second time in the same second: a name of its own, the first kept.
    write_file(file, damaged + "again\r\n");
    const PlayersLoad second = load_players(logs);
    ASSERT_TRUE(second.kept_aside);
    EXPECT_NE(*second.kept_aside, *first.kept_aside);
    EXPECT_EQ(read_file(*first.kept_aside), damaged);
    EXPECT_EQ(read_file(*second.kept_aside), damaged + "again\r\n");
}

TEST_F(PlayersStoreTest, AFileDamagedSinceItWasReadIsKeptBeforeASave) {
    ASSERT_EQ(save_players(logs, {{"p0001", "영희", false}}), std::nullopt);
    // Edited by hand while the game ran.
    const std::string edited = "id;name;status\r\np0001;영희;active\r\np0002;민수;active\r\n";
    write_file(file, edited);
    ASSERT_EQ(save_players(logs, {{"p0001", "영희", false}, {"p0002", "순자", false}}),
              std::nullopt);
    const std::vector<std::string> names = names_in(logs);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "players.csv");
    EXPECT_EQ(read_file(logs / names[1]), edited);
    EXPECT_EQ(load_players(logs).players.size(), 2u);
}

TEST_F(PlayersStoreTest, AFileThatIsNotAFileIsSaidAndLeftAlone) {
    fs::create_directories(file);
    const PlayersLoad load = load_players(logs);
    EXPECT_TRUE(load.players.empty());
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_NE(load.warnings[0].find("players.csv"), std::string::npos);
    EXPECT_FALSE(load.kept_aside);
    EXPECT_TRUE(fs::is_directory(file));
    // Nor written over.
    EXPECT_EQ(save_players(logs, {{"p0001", "영희", false}}), "보통 파일이 아닙니다");
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(PlayersStoreTest, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    ASSERT_EQ(save_players(logs, {{"p0001", "영희", false}}), std::nullopt);
    const std::string before = read_file(file);
    if (::geteuid() != 0) {
        fs::permissions(logs, fs::perms::owner_write, fs::perm_options::remove);
        const auto reason = save_players(logs, {{"p0001", "순자", false}});
        fs::permissions(logs, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(reason, "그곳에 쓸 권한이 없습니다");
        EXPECT_EQ(read_file(file), before);
    }
    // A file where the log folder should be fails for every user, root too.
    const fs::path blocked = dir.path() / "blocked";
    write_file(blocked, "not a folder");
    const auto reason = save_players(blocked, {{"p0001", "영희", false}});
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    EXPECT_EQ(read_file(blocked), "not a folder");
}

TEST_F(PlayersStoreTest, FoldersOfPlayersAreThoseNamedLikeIds) {
    fs::create_directories(logs);
    for (const char* name : {"p0002", "p0010", "notes", "p12", "p0001.bak"}) {
        fs::create_directories(logs / name);
    }
    write_file(logs / "p0099", "a file, not a folder");
    EXPECT_EQ(player_folders_in(logs), (std::vector<std::string>{"p0002", "p0010"}));
    EXPECT_TRUE(player_folders_in(dir.path() / "nowhere").empty());
    EXPECT_EQ(player_settings_file(logs, {"p0002", "영희", false}),
              logs / "p0002" / "settings.ini");
}

}  // namespace
}  // namespace family
