// The players file on disk: reading never changes it, a change is made on what it holds then, a
// file not understood is copied aside whole before a change and one that cannot be read is never
// replaced, ids are never given twice, and removing or renaming a player keeps the records.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// The folder's entries but the record's lock file, which every change leaves beside the file.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() == "players.csv.lock") continue;
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The copies kept beside the players file.
std::vector<fs::path> kept_copies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const std::string& name : names_in(folder)) {
        if (name.rfind("players.csv.damaged-", 0) == 0) copies.push_back(folder / name);
    }
    return copies;
}

PlayersChange add(const std::string& name) {
    return {PlayersChange::Kind::ADD, "", name, 0};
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
    EXPECT_TRUE(load.notice.empty());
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

TEST_F(PlayersStoreTest, AFileNotUnderstoodWholeIsUsedAtEveryStartAndNeverChangedByReading) {
    fs::create_directories(logs);
    // A capital in a status, a stray quote, an id twice: each row alone is left out.
    const std::string damaged =
        "id,name,status\r\np0001,영희,active\r\np0002,철수,Active\r\np0003,\"민수,active\r\n"
        "p0004,순자,active\r\np0004,말순,active\r\n";
    write_file(file, damaged);
    for (int start = 0; start < 2; ++start) {
        const PlayersLoad load = load_players(logs);
        EXPECT_EQ(load.players,
                  (std::vector<Player>{{"p0001", "영희", false}, {"p0004", "순자", false}}))
            << start;
        EXPECT_EQ(load.warnings.size(), 4u) << start;
        EXPECT_NE(load.warnings.back().find(file.string()), std::string::npos);
        EXPECT_NE(load.notice.find("알아볼 수 없는 줄"), std::string::npos) << load.notice;
        EXPECT_EQ(read_file(file), damaged) << start;
        EXPECT_EQ(names_in(logs), std::vector<std::string>{"players.csv"}) << start;
    }
}

TEST_F(PlayersStoreTest, AChangeToAFileNotUnderstoodKeepsItsWholeTextFirst) {
    fs::create_directories(logs);
    const std::string damaged = "id,name,status\r\np0001,영희,active\r\np0002,철수,Active\r\n";
    write_file(file, damaged);
    const PlayersChangeOutcome outcome = change_players(logs, add("순자"));
    ASSERT_EQ(outcome.result, PlayersChangeOutcome::Result::CHANGED) << outcome.message;
    // p0002 stands in a row that was not understood: the new player never takes it.
    const std::vector<Player> after{{"p0001", "영희", false}, {"p0003", "순자", false}};
    EXPECT_EQ(outcome.on_file, after);
    EXPECT_EQ(outcome.id, "p0003");
    EXPECT_EQ(load_players(logs).players, after);
    EXPECT_TRUE(load_players(logs).notice.empty());
    const std::vector<fs::path> copies = kept_copies(logs);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(outcome.kept_copy);
    EXPECT_EQ(*outcome.kept_copy, copies[0]);
    EXPECT_EQ(read_file(copies[0]), damaged);
    const std::string kept_name = copies[0].filename().string();
    EXPECT_NE(outcome.notice.find(kept_name), std::string::npos) << outcome.notice;
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_NE(outcome.warnings[0].find(copies[0].string()), std::string::npos);

    // Damaged again in the same second: a copy of its own, the first one kept.
    write_file(file, damaged + "again\r\n");
    ASSERT_EQ(change_players(logs, add("말순")).result, PlayersChangeOutcome::Result::CHANGED);
    const std::vector<fs::path> both = kept_copies(logs);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(read_file(copies[0]), damaged);
    const fs::path second = both[0] == copies[0] ? both[1] : both[0];
    EXPECT_EQ(read_file(second), damaged + "again\r\n");
    // A file understood whole is changed without a copy.
    ASSERT_EQ(change_players(logs, add("옥자")).result, PlayersChangeOutcome::Result::CHANGED);
    EXPECT_EQ(kept_copies(logs).size(), 2u);
}

TEST_F(PlayersStoreTest, AChangeIsMadeOnWhatTheFileHoldsThen) {
    ASSERT_EQ(save_players(logs, {{"p0001", "영희", false}, {"p0002", "철수", false}}),
              std::nullopt);
    // Another copy of the game, or the carer's spreadsheet, adds a player meanwhile.
    write_file(file, read_file(file) + "p0003,민수,active\r\n");
    PlayersChangeOutcome outcome = change_players(logs, add("순자"));
    ASSERT_EQ(outcome.result, PlayersChangeOutcome::Result::CHANGED);
    EXPECT_EQ(outcome.id, "p0004");
    const std::vector<Player> four{{"p0001", "영희", false},
                                   {"p0002", "철수", false},
                                   {"p0003", "민수", false},
                                   {"p0004", "순자", false}};
    EXPECT_EQ(load_players(logs).players, four);
    EXPECT_EQ(outcome.on_file, four);
    // Each operation names its player by id, wherever they now stand.
    outcome = change_players(logs, {PlayersChange::Kind::MOVE, "p0003", "", -1});
    ASSERT_EQ(outcome.result, PlayersChangeOutcome::Result::CHANGED);
    EXPECT_EQ((*outcome.on_file)[1].id, "p0003");
    outcome = change_players(logs, {PlayersChange::Kind::RENAME, "p0003", "김민수", 0});
    ASSERT_EQ(outcome.result, PlayersChangeOutcome::Result::CHANGED);
    EXPECT_EQ((*outcome.on_file)[1], (Player{"p0003", "김민수", false}));
    // Gone meanwhile, or the name taken meanwhile: refused, the file as it is.
    write_file(file, "id,name,status\r\np0001,영희,removed\r\np0002,철수,active\r\n");
    const std::string before = read_file(file);
    outcome = change_players(logs, {PlayersChange::Kind::REMOVE, "p0001", "", 0});
    EXPECT_EQ(outcome.result, PlayersChangeOutcome::Result::REFUSED);
    EXPECT_NE(outcome.message.find("찾지 못했습니다"), std::string::npos) << outcome.message;
    outcome = change_players(logs, add("철수"));
    EXPECT_EQ(outcome.result, PlayersChangeOutcome::Result::REFUSED);
    EXPECT_EQ(outcome.on_file, load_players(logs).players);
    EXPECT_EQ(read_file(file), before);
}

TEST_F(PlayersStoreTest, ANewIdIsPastEveryIdInTheFileItsKeptCopiesAndTheFolders) {
    fs::create_directories(logs / "p0009");
    write_file(logs / "players.csv.damaged-20260101-101010", "id;name\r\np0012;옛 분\r\n");
    // A row not understood with a capital P: a system that ignores case shares its folder.
    write_file(file, "id,name,status\r\np0001,영희,active\r\nP0015,철수,active\r\n");
    PlayersChangeOutcome outcome = change_players(logs, add("순자"));
    ASSERT_EQ(outcome.result, PlayersChangeOutcome::Result::CHANGED);
    EXPECT_EQ(outcome.id, "p0016");
    // Without that row, the kept copies count: the old one and the one just made.
    std::filesystem::remove(file);
    for (const fs::path& copy : kept_copies(logs)) {
        if (read_file(copy).find("P0015") != std::string::npos) fs::remove(copy);
    }
    outcome = change_players(logs, add("말순"));
    EXPECT_EQ(outcome.id, "p0013");
}

TEST_F(PlayersStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(logs);
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* reason_holds;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "보통 파일이 아닌"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "보통 파일이 아닌"},
        {"too large to be one",
         [](const fs::path& f) { write_file(f, "id,name,status\r\n" + std::string(2 << 20, 'x')); },
         "너무 큽니다"},
    };
    for (const Case& c : cases) {
        c.make(file);
        const PlayersLoad load = load_players(logs);
        EXPECT_TRUE(load.players.empty()) << c.what;
        ASSERT_EQ(load.warnings.size(), 1u) << c.what;
        EXPECT_NE(load.warnings[0].find(file.string()), std::string::npos) << c.what;
        EXPECT_NE(load.notice.find(c.reason_holds), std::string::npos) << c.what;
        const PlayersChangeOutcome outcome = change_players(logs, add("영희"));
        EXPECT_EQ(outcome.result, PlayersChangeOutcome::Result::FAILED) << c.what;
        EXPECT_FALSE(outcome.on_file) << c.what;
        EXPECT_NE(outcome.message.find(c.reason_holds), std::string::npos) << c.what;
        ASSERT_EQ(outcome.warnings.size(), 1u) << c.what;
        EXPECT_NE(outcome.warnings[0].find(file.string()), std::string::npos) << c.what;
        EXPECT_TRUE(fs::exists(file)) << c.what;
        EXPECT_TRUE(kept_copies(logs).empty()) << c.what;
        EXPECT_NE(save_players(logs, {{"p0001", "영희", false}}), std::nullopt) << c.what;
        fs::remove_all(file);
    }
    // A file there that cannot be read (permissions, an I/O error: root reads through the
    // first, so the outcome is handed over as the record's reader gives it).
    PlayersChangeOutcome outcome;
    const platform::RecordText unreadable{
        platform::RecordRead::Unreadable, {}, "Input/output error"};
    EXPECT_EQ(players_text_after(logs, unreadable, add("영희"), outcome), std::nullopt);
    EXPECT_EQ(outcome.result, PlayersChangeOutcome::Result::FAILED);
    EXPECT_NE(outcome.message.find("Input/output error"), std::string::npos) << outcome.message;
    EXPECT_FALSE(fs::exists(file));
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
