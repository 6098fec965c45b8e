// The desktop program's last word.
#include "karubin/entry_outcome.h"

namespace karubin {

EntryReport report_entry_outcome(const family::DesktopEntryOutcome& outcome) {
    using Ending = family::DesktopEntryOutcome::Ending;
    switch (outcome.ending) {
        case Ending::CLOSED:
            return {};
        case Ending::NO_WINDOW:
            return {EXIT_NO_WINDOW, "카루빈: 게임 창을 열 수 없습니다 (" + outcome.reason + ")\n"};
        case Ending::FAILED:
            break;
    }
    return {EXIT_FAILED, "카루빈: 오류가 생겨 게임을 마쳤습니다 (" + outcome.reason + ")\n"};
}

}  // namespace karubin
