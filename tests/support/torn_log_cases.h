// What a log file may already hold when a row is appended, and what every writer must leave:
// an empty file gets the header, a last line without its line break gets one, so that a torn
// row spoils only itself.
#pragma once

#include <string>
#include <vector>

#include "tests/support/log_rows.h"

namespace test_support {

struct TornLogCase {
    std::string name, before, after;
};

// `game` names the rows' game; `row` is the whole row (CR LF included) the writer appends;
// `header` is the log's header line (CR LF included), the session log's unless given.
inline std::vector<TornLogCase> torn_log_cases(const std::string& game, const std::string& row,
                                               const std::string& header = HEADER) {
    const std::string header_line = header.substr(0, header.size() - 2);
    return {
        {"empty file", "", header + row},
        {"header saved by an editor without a line break", header_line, header + row},
        {"header ended by LF alone", header_line + "\n", header_line + "\n" + row},
        {"a row cut short", header + game + ",stop", header + game + ",stop\r\n" + row},
        {"a row cut between CR and LF", header + "x\r", header + "x\r\n" + row},
        {"whole rows", header + row, header + row + row},
    };
}

}  // namespace test_support
