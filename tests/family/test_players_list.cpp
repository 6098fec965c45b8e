// The carer's operations on the players list: what each leaves in the file's rows, and that each
// refusal leaves the list as it was with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/players/players_list.h"

namespace family {
namespace {

std::vector<std::string> names(const std::vector<Player>& players) {
    std::vector<std::string> out;
    for (const Player& p : players) out.push_back(p.name + (p.removed ? "(removed)" : ""));
    return out;
}

// 김영희, 박철수 removed, 이순자: a removed player between two on the list.
PlayersList three() {
    return PlayersList(
        {{"p0001", "김영희", false}, {"p0002", "박철수", true}, {"p0003", "이순자", false}},
        "/logs");
}

TEST(PlayersList, OperationsThatGoThrough) {
    struct Case {
        const char* what;
        ListOutcome (*run)(PlayersList&);
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"add cleans the name and puts it last",
         [](PlayersList& l) { return l.add("  최\t 말순\x01  "); },
         {"김영희", "박철수(removed)", "이순자", "최 말순"}},
        {"a removed player's name may be used again",
         [](PlayersList& l) { return l.add("박철수"); },
         {"김영희", "박철수(removed)", "이순자", "박철수"}},
        {"rename keeps the place",
         [](PlayersList& l) { return l.rename(1, "이순희"); },
         {"김영희", "박철수(removed)", "이순희"}},
        {"remove keeps the row",
         [](PlayersList& l) { return l.remove(0); },
         {"김영희(removed)", "박철수(removed)", "이순자"}},
        {"down swaps with the next active player over a removed one",
         [](PlayersList& l) { return l.move(0, 1); },
         {"이순자", "박철수(removed)", "김영희"}},
        {"up from the second place",
         [](PlayersList& l) { return l.move(1, -1); },
         {"이순자", "박철수(removed)", "김영희"}},
    };
    for (const Case& c : cases) {
        PlayersList list = three();
        const ListOutcome outcome = c.run(list);
        EXPECT_TRUE(outcome.changed) << c.what << ": " << outcome.message;
        EXPECT_EQ(names(list.all()), c.after) << c.what;
    }
}

TEST(PlayersList, RefusalsLeaveTheListAndSayWhy) {
    struct Case {
        const char* what;
        ListOutcome (*run)(PlayersList&);
        const char* reason_holds;
    };
    const Case cases[] = {
        {"an empty name", [](PlayersList& l) { return l.add(""); }, "이름을 적어"},
        {"only spaces and control characters", [](PlayersList& l) { return l.add(" \t\x7f "); },
         "이름을 적어"},
        {"an active player's name", [](PlayersList& l) { return l.add("김영희"); },
         "'김영희' 님이 이미 목록에"},
        {"the same name once cleaned", [](PlayersList& l) { return l.add(" 김영희 "); },
         "이미 목록에"},
        {"renamed to another player's name", [](PlayersList& l) { return l.rename(0, "이순자"); },
         "이미 목록에"},
        {"renamed to nothing", [](PlayersList& l) { return l.rename(0, "  "); }, "이름을 적어"},
        {"renamed to the same name", [](PlayersList& l) { return l.rename(0, "김영희"); },
         "그대로"},
        {"the first moved up", [](PlayersList& l) { return l.move(0, -1); }, "맨 위"},
        {"the last moved down", [](PlayersList& l) { return l.move(1, 1); }, "맨 아래"},
        {"a place past the list", [](PlayersList& l) { return l.remove(2); }, "찾지 못했"},
    };
    for (const Case& c : cases) {
        PlayersList list = three();
        const ListOutcome outcome = c.run(list);
        EXPECT_FALSE(outcome.changed) << c.what;
        EXPECT_NE(outcome.message.find(c.reason_holds), std::string::npos)
            << c.what << ": " << outcome.message;
        EXPECT_EQ(list.all(), three().all()) << c.what;
    }
}

TEST(PlayersList, NewIdsSkipEveryIdEverUsed) {
    // The highest id belongs to a removed player, and a folder on disk is higher still.
    PlayersList list({{"p0001", "김영희", false}, {"p0007", "박철수", true}}, "/logs", {"p0009"});
    ASSERT_TRUE(list.add("이순자").changed);
    EXPECT_EQ(list.all().back().id, "p0010");
    ASSERT_TRUE(list.add("최말순").changed);
    EXPECT_EQ(list.all().back().id, "p0011");
}

TEST(PlayersList, AtMostTheLimitOnTheListRemovedOnesNotCounted) {
    PlayersList list({{"p0001", "떠나신 분", true}}, "/logs");
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        ASSERT_TRUE(list.add("이름 " + std::to_string(i)).changed) << i;
    }
    const ListOutcome full = list.add("한 분 더");
    EXPECT_FALSE(full.changed);
    EXPECT_NE(full.message.find(std::to_string(MAX_PLAYERS) + "명"), std::string::npos);
    ASSERT_TRUE(list.remove(3).changed);
    EXPECT_TRUE(list.add("한 분 더").changed);
    EXPECT_EQ(static_cast<int>(list.active().size()), MAX_PLAYERS);
}

TEST(PlayersList, ARemovalSaysWhichFolderKeepsTheRecords) {
    PlayersList list = three();
    const ListOutcome outcome = list.remove(1);
    ASSERT_TRUE(outcome.changed);
    const std::string folder = (std::filesystem::path("/logs") / "p0003").string();
    EXPECT_NE(outcome.message.find(folder), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("이순자"), std::string::npos) << outcome.message;
    EXPECT_EQ(list.all()[2], (Player{"p0003", "이순자", true}));
}

}  // namespace
}  // namespace family
