// The desktop program's last word.
#include "karubin/entry_outcome.h"

#include "platform/utf8_path.h"

namespace karubin {

namespace {

EntryReport report_ending(const family::DesktopEntryOutcome& outcome) {
    using Ending = family::DesktopEntryOutcome::Ending;
    switch (outcome.ending) {
        case Ending::CLOSED:
            return {};
        case Ending::NO_WINDOW:
            return {EXIT_NO_WINDOW, "카루빈: 게임 창을 열 수 없습니다 (" + outcome.reason + ")\n"};
        case Ending::DISPLAY_LOST:
            return {EXIT_DISPLAY_LOST,
                    "카루빈: 화면과의 연결이 끊겨 게임을 마쳤습니다 (" + outcome.reason + ")\n"};
        case Ending::FAILED:
            break;
    }
    return {EXIT_FAILED, "카루빈: 오류가 생겨 게임을 마쳤습니다 (" + outcome.reason + ")\n"};
}

}  // namespace

EntryReport report_entry_outcome(const family::DesktopEntryOutcome& outcome) {
    EntryReport report = report_ending(outcome);
    if (const auto& failure = outcome.record_failure) {
        report.exit_code = EXIT_RECORD_NOT_SAVED;
        report.message += "카루빈: " + std::string(family::RECORD_NOT_SAVED) + ": " +
                          platform::utf8_of(failure->file) + " (" + failure->reason() + ")\n";
    }
    return report;
}

}  // namespace karubin
