// The players file's text and its rules for ids and names: any name a carer types comes back as
// it was kept, a file this program did not write is said to be damaged, ids are never reused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/players/players_file.h"

namespace family {
namespace {

TEST(PlayersFile, NamesWithAnyCharacterComeBackFromTheFile) {
    const std::vector<std::string> names = {
        "김영희",
        "Park, Min-su",
        "\"할머니\" 순자",
        "O'Brien \"Ma\"",
        "이 순 신",
        "🌸 꽃님 🌸",
        ",,,",
        "\"",
        "a,\"b\",c",
        "\xEC\xB5\x9C\xEC\x98\x81\xEC\x88\x99",  // 최영숙, as bytes
        "=SUM(A1)",
    };
    std::vector<Player> players;
    for (std::size_t i = 0; i < names.size(); ++i) {
        players.push_back({next_player_id(players), names[i], i % 3 == 2});
    }
    const PlayersReading reading = parse_players_file(format_players_file(players));
    EXPECT_FALSE(reading.damaged);
    EXPECT_TRUE(reading.warnings.empty());
    EXPECT_EQ(reading.players, players);
}

TEST(PlayersFile, ANameWithLineBreaksStaysOneRow) {
    // Names reach the file from the carer's typing and from older files: a line break kept in a
    // name would split its row and make the whole file unreadable.
    const std::vector<Player> players = {{"p0001", "김\n영희", false},
                                         {"p0002", "박\r\n민수\t씨", false}};
    const std::string text = format_players_file(players);
    EXPECT_EQ(text, "id,name,status\r\np0001,김 영희,active\r\np0002,박 민수 씨,active\r\n");
    const PlayersReading reading = parse_players_file(text);
    EXPECT_FALSE(reading.damaged);
    ASSERT_EQ(reading.players.size(), 2u);
    EXPECT_EQ(reading.players[1].name, "박 민수 씨");
}

TEST(PlayersFile, WhatAFileMayLookLikeAndStillBeRead) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Player> players;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"header only", "id,name,status\r\n", {}},
        {"byte-order mark, LF",
         "\xEF\xBB\xBFid,name,status\np0001,영희,active\n",
         {{"p0001", "영희", false}}},
        {"no final line break", "id,name,status\r\np0002,민수,removed", {{"p0002", "민수", true}}},
        {"blank lines",
         "\r\nid,name,status\r\n\r\np0001,영희,active\r\n\r\n",
         {{"p0001", "영희", false}}},
        {"quoted everything",
         "id,name,status\r\n\"p0001\",\"영희\",\"active\"\r\n",
         {{"p0001", "영희", false}}},
        {"carer's order kept",
         "id,name,status\r\np0009,나중,active\r\np0001,먼저,active\r\n",
         {{"p0009", "나중", false}, {"p0001", "먼저", false}}},
    };
    for (const Case& c : cases) {
        const PlayersReading reading = parse_players_file(c.text);
        EXPECT_FALSE(reading.damaged) << c.what;
        EXPECT_TRUE(reading.warnings.empty()) << c.what;
        EXPECT_EQ(reading.players, c.players) << c.what;
    }
}

TEST(PlayersFile, AFileThisProgramDidNotWriteIsDamagedAndTheRestIsKept) {
    const Player kept{"p0001", "영희", false};
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"another header", "name,id\r\np0001,영희,active\r\n"},
        {"a session log", "game,started_at\r\np0001,영희,active\r\n"},
        {"two fields", "id,name,status\r\np0001,영희,active\r\np0002,민수\r\n"},
        {"four fields", "id,name,status\r\np0001,영희,active\r\np0002,민수,active,x\r\n"},
        {"open quote", "id,name,status\r\np0001,영희,active\r\np0002,\"민수,active\r\n"},
        {"quote inside", "id,name,status\r\np0001,영희,active\r\np0002,민\"수,active\r\n"},
        {"not an id", "id,name,status\r\np0001,영희,active\r\n../etc,민수,active\r\n"},
        {"short id", "id,name,status\r\np0001,영희,active\r\np001,민수,active\r\n"},
        {"unknown status", "id,name,status\r\np0001,영희,active\r\np0002,민수,gone\r\n"},
        {"no name", "id,name,status\r\np0001,영희,active\r\np0002,\" \",active\r\n"},
        {"an id twice", "id,name,status\r\np0001,영희,active\r\np0001,민수,active\r\n"},
    };
    for (const Case& c : cases) {
        const PlayersReading reading = parse_players_file(c.text);
        EXPECT_TRUE(reading.damaged) << c.what;
        ASSERT_EQ(reading.warnings.size(), 1u) << c.what;
        EXPECT_EQ(reading.warnings[0].find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(reading.players, std::vector<Player>{kept}) << c.what;
    }
}

TEST(PlayersFile, IdsHaveOneForm) {
    for (const char* id : {"p0001", "p1234", "p000000001", "p999999999", "p10000", "p1000000000",
                           "p9999999999999999999"}) {
        EXPECT_TRUE(is_player_id(id)) << id;
    }
    for (const char* id : {"", "p", "p001", "P0001", "p0001 ", "p00a1", "p10000000000000000000",
                           "x0001", "p-001", "..", "p0001/..", "영희"}) {
        EXPECT_FALSE(is_player_id(id)) << id;
    }
}

TEST(PlayersFile, NewIdsAreNeverOnesUsedBefore) {
    EXPECT_EQ(next_player_id({}), "p0001");
    // Removed players keep their ids, and folders met on disk count too, so that a lost players
    // file never hands somebody else's records to a new player.
    const std::vector<Player> players = {{"p0003", "a", true}, {"p0001", "b", false}};
    EXPECT_EQ(next_player_id(players), "p0004");
    EXPECT_EQ(next_player_id(players, {"p0012", "notes", "p12"}), "p0013");
    EXPECT_EQ(next_player_id({{"p9999", "a", false}}), "p10000");
    EXPECT_TRUE(is_player_id(next_player_id({{"p9999", "a", false}})));
}

// Whatever ids a list holds, the next one is an id the list reads back as one: past p999999999
// too, and at the very last number an id holds, the lowest number nobody has.
TEST(PlayersFile, TheNextIdIsAlwaysOneTheFileReads) {
    struct Case {
        std::vector<std::string> ids;
        std::string next;
    };
    const std::vector<Case> cases = {
        {{"p999999999"}, "p1000000000"},
        {{"p1000000000", "p0002"}, "p1000000001"},
        {{"p9999999999999999998"}, "p9999999999999999999"},
        {{"p9999999999999999999", "p0001", "p0003"}, "p0002"},
    };
    for (const Case& c : cases) {
        std::vector<Player> players;
        for (const std::string& id : c.ids) players.push_back({id, "이름", false});
        const std::string next = next_player_id(players);
        EXPECT_EQ(next, c.next) << c.ids.front();
        EXPECT_TRUE(is_player_id(next)) << next;
        const PlayersReading reading = parse_players_file(
            format_players_file({{c.ids.front(), "이름", false}, {next, "새 분", false}}));
        EXPECT_FALSE(reading.damaged) << next;
        EXPECT_EQ(reading.players.size(), 2u) << next;
    }
}

TEST(PlayersFile, TypedNamesAreCleaned) {
    const std::string twenty = "가나다라마바사아자차카타파하가나다라마바";
    std::string decomposed_twenty;
    std::string twenty_kim;
    for (int i = 0; i < 20; ++i) {
        decomposed_twenty += "\u1100\u1175\u11B7";
        twenty_kim += "김";
    }
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"  김영희  ", "김영희"},
        {"김   영희", "김 영희"},
        {"김\t영희\r\n", "김 영희"},
        {"김\xE3\x80\x80영희", "김 영희"},         // the ideographic space
        {"김\x01\x1B[31m영희", "김[31m영희"},      // control characters
        {"김\xC2\x85영희", "김영희"},              // a C1 control
        {"김\xFF\xFE영희\xE2\x80\xA8", "김영희"},  // invalid bytes, the line separator
        {"\xED\xA0\x80영희", "영희"},              // a surrogate
        {"\xC0\xAF영희", "영희"},                  // an overlong slash
        {"   ", ""},
        {"", ""},
        {twenty + "끝", twenty},
        {"👵🏻👴🏽", "👵🏻👴🏽"},
        // Cut at 20 characters without a space left at the end.
        {"가나다라마바사아자차카타파하가나다라마 바", "가나다라마바사아자차카타파하가나다라마"},
        // Syllables typed as their letters are kept whole (NFC) and count as one each.
        {"\u1100\u1175\u11B7\u110B\u1167\u11BC\u1112\u1174", "김영희"},
        {decomposed_twenty + "\u1100\u1175\u11B7", twenty_kim},
        // Characters that cannot be seen: zero-width, joiners, direction marks and isolates, the
        // byte-order mark, the Arabic letter mark, the word joiner, the Hangul filler.
        {"김\u200B영\u200C\u200D희\u200E\u200F", "김영희"},
        {"\u202A김\u202B\u202C\u202D영\u202E희", "김영희"},
        {"\u2066김\u2067영\u2068\u2069희\uFEFF\u061C\u2060\u2061\u2062\u2063\u2064", "김영희"},
        {"\u3164\u3164", ""},
        {"\u3164김영희", "김영희"},
        // Letters apart only by a dropped mark compose as they show.
        {"\u1100\u200B\u1175", "기"},
        // Spaces of every kind are one space.
        {"김\u00A0\u2003영희\u2028", "김 영희"},
        // Emoji with their skin tones and colour forms are one character each.
        {"❤\uFE0F👵🏻" + std::string(19, 'x'), "❤\uFE0F👵🏻" + std::string(18, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_player_name(c.typed), c.kept) << c.typed;
}

TEST(PlayersFile, NamesThatLookTheSameAreTheSameName) {
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"김영희", "\u1100\u1175\u11B7\u110B\u1167\u11BC\u1112\u1174", true},
        {"김영희", "김\u200B영희 ", true},
        {"Kim", "\uFF2B\uFF49\uFF4D", true},  // full-width letters
        {"김-영희", "김\u2010영희", true},    // a hyphen
        {"김영희", "김 영희", false},
        {"Kim", "kim", false},
        {"김영희", "김영희2", false},
        {"", "", false},
        {"\u200B", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_player_name(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(same_player_name(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
    EXPECT_EQ(name_characters("\u1100\u1175\u11B7영👵🏻"), 3u);
    EXPECT_EQ(name_start("\u1100\u1175\u11B7영", 1), "\u1100\u1175\u11B7");
    EXPECT_EQ(name_without_last("영\u1100\u1175\u11B7"), "영");
}

TEST(PlayersFile, NamesInAFileAreReadInOneFormAndNeverLost) {
    // Written decomposed by another program: read as the same name the game keeps.
    PlayersReading reading =
        parse_players_file("id,name,status\r\np0001,\u1100\u1175\u11B7\u200B,active\r\n");
    EXPECT_EQ(reading.players, (std::vector<Player>{{"p0001", "김", false}}));
    EXPECT_FALSE(reading.damaged);
    // A name longer than a name may be is shown cut, but the file is kept before it is written.
    const std::string long_name = "가나다라마바사아자차카타파하가나다라마바사";
    reading = parse_players_file("id,name,status\r\np0001," + long_name + ",active\r\n");
    ASSERT_EQ(reading.players.size(), 1u);
    EXPECT_EQ(reading.players[0].name, clean_player_name(long_name));
    EXPECT_TRUE(reading.damaged);
    ASSERT_EQ(reading.warnings.size(), 1u);
    // So is one that is not UTF-8 (a spreadsheet saved in another encoding).
    reading = parse_players_file("id,name,status\r\np0001,\xB1\xE8\xBF\xB5\xC8\xF1 A,active\r\n");
    EXPECT_TRUE(reading.damaged);
}

TEST(PlayersFile, ActivePlayersKeepTheCarersOrder) {
    const std::vector<Player> players = {
        {"p0003", "c", false}, {"p0001", "a", true}, {"p0002", "b", false}};
    const std::vector<Player> active = active_players(players);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].id, "p0003");
    EXPECT_EQ(active[1].id, "p0002");
    EXPECT_EQ(player_log_dir("/logs", players[0]), std::filesystem::path("/logs/p0003"));
}

}  // namespace
}  // namespace family
