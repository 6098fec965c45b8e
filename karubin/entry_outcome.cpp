// The desktop program's last word.
#include "karubin/entry_outcome.h"

namespace karubin {

int report_entry_outcome(const family::DesktopEntryOutcome& outcome, std::ostream& err) {
    using Ending = family::DesktopEntryOutcome::Ending;
    switch (outcome.ending) {
        case Ending::CLOSED:
            return 0;
        case Ending::NO_WINDOW:
            err << "카루빈: 게임 창을 열 수 없습니다 (" << outcome.reason << ")\n";
            err.flush();
            return EXIT_NO_WINDOW;
        case Ending::FAILED:
            err << "카루빈: 오류가 생겨 게임을 마쳤습니다 (" << outcome.reason << ")\n";
            err.flush();
            return EXIT_FAILED;
    }
    return EXIT_FAILED;
}

}  // namespace karubin
