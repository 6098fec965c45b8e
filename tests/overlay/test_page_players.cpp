// The players list between the page and the players file: what the page is given to show and
// what its edited list becomes on storage, through the file's own reader and writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/overlay/overlay_json.h"
#include "family/overlay/page_players.h"
#include "family/players/players_file.h"

namespace {

using family::Player;

TEST(PagePlayers, AnEditedListIsWrittenAsTheFileAndReadsBackAsItWas) {
    // Names as a carer may type them: Hangul, a comma and quotes (CSV quoting), a backslash and
    // characters the page's JSON must escape.
    const std::string lines =
        "p0002\t김영희\tactive\n"
        "p0001\t박 \"철수\", 할아버지\tremoved\r\n"
        "p0010\tA\\B </script>\tactive";
    const std::string text = family::page_players_file_text(lines);
    EXPECT_EQ(text.substr(0, 16), "id,name,status\r\n");
    const family::PlayersReading reading = family::parse_players_file(text);
    EXPECT_FALSE(reading.damaged);
    const std::vector<Player> expected = {{"p0002", "김영희", false},
                                          {"p0001", "박 \"철수\", 할아버지", true},
                                          {"p0010", "A\\B </script>", false}};
    EXPECT_EQ(reading.players, expected);
    EXPECT_EQ(
        family::page_players_json(text),
        "{\"players\": [{\"id\": \"p0002\", \"name\": \"\\uae40\\uc601\\ud76c\", \"removed\": "
        "false}, {\"id\": \"p0001\", \"name\": \"\\ubc15 \\\"\\ucca0\\uc218\\\", "
        "\\ud560\\uc544\\ubc84\\uc9c0\", \"removed\": true}, {\"id\": \"p0010\", \"name\": "
        "\"A\\\\B </script>\", \"removed\": false}], \"damaged\": false, \"warnings\": [], "
        "\"maxPlayers\": 50, \"maxNameCharacters\": 20}");
}

TEST(PagePlayers, LinesThatWouldNotReadBackAreLeftOut) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"0003\tA\tactive", "an id without its p"},
        {"p12\tA\tactive", "an id too short"},
        {"../p0003\tA\tactive", "a path for an id"},
        {"p0001\tA second\tactive", "an id met before"},
        {"p0004\t \x01 \tactive", "a name that cleans to nothing"},
        {"p0005\tA\tgone", "an unknown status"},
        {"p0006\tA", "a field missing"},
        {"p0007\tA\tactive\textra", "a field too many"},
        {"", "an empty line"},
    };
    for (const Case& c : cases) {
        const std::string lines = std::string("p0001\tFirst\tactive\n") + c.line;
        EXPECT_EQ(family::players_from_page_lines(lines),
                  (std::vector<Player>{{"p0001", "First", false}}))
            << c.why;
    }
    // A name is cleaned as a typed one: spaces collapsed, cut to 20 characters.
    EXPECT_EQ(family::players_from_page_lines(
                  "p0001\t  이   름  \tactive\n"
                  "p0002\t가나다라마바사아자차카타파하가나다라마바사\tactive"),
              (std::vector<Player>{{"p0001", "이 름", false},
                                   {"p0002", "가나다라마바사아자차카타파하가나다라마바", false}}));
}

TEST(PagePlayers, ADamagedFileIsSaidWithTheRowsUnderstood) {
    const std::string json = family::page_players_json(
        "id,name,status\r\np0001,Kim,active\r\nnot a row\r\np0001,Twice,active\r\n");
    EXPECT_NE(
        json.find("\"players\": [{\"id\": \"p0001\", \"name\": \"Kim\", \"removed\": false}]"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"damaged\": true"), std::string::npos) << json;
    EXPECT_NE(json.find("line 3"), std::string::npos) << json;
    EXPECT_NE(json.find("line 4"), std::string::npos) << json;
    // No file at all is an empty list, not damaged.
    EXPECT_EQ(family::page_players_json(""),
              "{\"players\": [], \"damaged\": false, \"warnings\": [], \"maxPlayers\": 50, "
              "\"maxNameCharacters\": 20}");
}

TEST(PagePlayers, ANewIdIsPastTheListAndEveryIdTheStorageHolds) {
    const std::string file = "id,name,status\r\np0002,A,active\r\np0005,B,removed\r\n";
    struct Case {
        const char* file;
        const char* taken;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "p0001"},
        {file.c_str(), "", "p0006"},
        // Records left under an id the list no longer names (a lost or reset list).
        {file.c_str(), "p0003\np0009\r\n", "p0010"},
        // Keys that are not ids are passed over.
        {file.c_str(), "kept-1\np00x9\n\n", "p0006"},
        // A row the reader did not understand still holds its id.
        {"id,name,status\r\np0002,A,active\r\np0011;B;active\r\n", "", "p0012"},
        // So does a list kept aside, handed over whole.
        {file.c_str(), "p0003\nid,name,status\r\np0020,C,Active\r\n", "p0021"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(family::page_next_player_id(c.file, c.taken), c.expected) << c.taken;
    }
}

TEST(PagePlayers, ATypedNameIsCheckedByTheGamesOwnRules) {
    const std::string file = "id,name,status\r\np0001,김영희,active\r\np0002,박철수,removed\r\n";
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "\u1100\u1175\u11B7";  // 김 as its letters
    std::string twenty_kim;
    for (int i = 0; i < 20; ++i) twenty_kim += "김";
    struct Case {
        std::string typed;
        const char* id;
        std::string name;
        bool cut;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"이순자", "", "이순자", false, false},
        // Typed as letters, or with a mark that cannot be seen: the same name as hers.
        {"\u1100\u1175\u11B7\u110B\u1167\u11BC\u1112\u1174", "", "김영희", false, true},
        {"김영희\u200B", "", "김영희", false, true},
        // Her own name for her, a removed player's for anybody.
        {"김영희", "p0001", "김영희", false, false},
        {"박철수", "", "박철수", false, false},
        // Twenty syllables typed as letters are twenty characters, not sixty.
        {twenty, "", twenty_kim, false, false},
        {twenty + "\u1100\u1175\u11B7", "", twenty_kim, true, false},
    };
    for (const Case& c : cases) {
        std::string expected = "{\"name\": ";
        family::append_json_string(expected, c.name);
        expected += std::string(", \"cut\": ") + (c.cut ? "true" : "false") +
                    ", \"taken\": " + (c.taken ? "true" : "false") + "}";
        EXPECT_EQ(family::page_player_name_json(file, c.typed, c.id), expected) << c.typed;
    }
}

}  // namespace
