// What the desktop program says and returns for each way a run can end.
#include <gtest/gtest.h>

#include "karubin/entry_outcome.h"

namespace {

using Ending = family::DesktopEntryOutcome::Ending;

TEST(EntryOutcome, ALineAndANonZeroCodeOnlyWhenTheGameCouldNotRunOrARowWasLost) {
    struct Case {
        family::DesktopEntryOutcome outcome;
        int code;
        std::string message;
    };
    using Cause = family::SessionLogFailure::Cause;
    const family::SessionLogFailure full{"/home/할머니/logs/game_sessions.csv", Cause::NO_SPACE,
                                         "No space left on device"};
    const std::string lost_line =
        "카루빈: 게임 기록을 저장하지 못했습니다: /home/할머니/logs/game_sessions.csv "
        "(저장 공간이 가득 찼습니다)\n";
    const Case cases[] = {
        {{Ending::CLOSED, "", std::nullopt}, 0, ""},
        {{Ending::NO_WINDOW, "x11 not available", std::nullopt},
         1,
         "카루빈: 게임 창을 열 수 없습니다 (x11 not available)\n"},
        {{Ending::FAILED, "answer check failed", std::nullopt},
         2,
         "카루빈: 오류가 생겨 게임을 마쳤습니다 (answer check failed)\n"},
        {{Ending::DISPLAY_LOST, "X display connection lost", std::nullopt},
         4,
         "카루빈: 화면과의 연결이 끊겨 게임을 마쳤습니다 (X display connection lost)\n"},
        // A lost row wins the exit code; how the run ended is still said first.
        {{Ending::CLOSED, "", full}, 3, lost_line},
        {{Ending::FAILED, "answer check failed", full},
         3,
         "카루빈: 오류가 생겨 게임을 마쳤습니다 (answer check failed)\n" + lost_line},
        {{Ending::DISPLAY_LOST, "X display connection lost",
          family::SessionLogFailure{"/tmp/logs/game_sessions.csv", Cause::OTHER, "I/O error"}},
         3,
         "카루빈: 화면과의 연결이 끊겨 게임을 마쳤습니다 (X display connection lost)\n"
         "카루빈: 게임 기록을 저장하지 못했습니다: /tmp/logs/game_sessions.csv (오류: I/O "
         "error)\n"},
    };
    for (const Case& c : cases) {
        const karubin::EntryReport report = karubin::report_entry_outcome(c.outcome);
        EXPECT_EQ(report.exit_code, c.code) << c.outcome.reason;
        EXPECT_EQ(report.message, c.message);
    }
}

}  // namespace
