// This game as the report library knows it: its key in the session log and the texts that
// name it on the report page and in karubin-report's messages.
#pragma once

#include <string>

#include "karubin/game_identity.h"
#include "report/report_identity.h"

namespace karubin {

inline report::ReportIdentity report_identity() {
    return {std::string(SESSION_NAME), "카루빈 게임 기록", "karubin-report"};
}

}  // namespace karubin
