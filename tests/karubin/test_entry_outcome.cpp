// What the desktop program says and returns for each way a run can end.
#include <gtest/gtest.h>

#include "karubin/entry_outcome.h"

namespace {

using Ending = family::DesktopEntryOutcome::Ending;

TEST(EntryOutcome, OneLineAndANonZeroCodeOnlyWhenTheGameCouldNotRun) {
    struct Case {
        family::DesktopEntryOutcome outcome;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {{Ending::CLOSED, ""}, 0, ""},
        {{Ending::NO_WINDOW, "x11 not available"},
         1,
         "카루빈: 게임 창을 열 수 없습니다 (x11 not available)\n"},
        {{Ending::FAILED, "answer check failed"},
         2,
         "카루빈: 오류가 생겨 게임을 마쳤습니다 (answer check failed)\n"},
    };
    for (const Case& c : cases) {
        const karubin::EntryReport report = karubin::report_entry_outcome(c.outcome);
        EXPECT_EQ(report.exit_code, c.code) << c.outcome.reason;
        EXPECT_EQ(report.message, c.message);
    }
}

}  // namespace
