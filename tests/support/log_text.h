// Reading and timing the session log in tests: instants given in UTC, a clock that hands out
// given readings in turn, a file's whole text, and that text's CR LF lines (a last line without
// its CR LF is marked, so that a torn row shows).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "family/logging/session_logger.h"
#include "tests/support/file_text.h"

namespace test_support {

inline family::SessionLogger::Clock::time_point utc(int year, unsigned month, unsigned day,
                                                    std::chrono::milliseconds time_of_day) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                                     std::chrono::day{day}};
    return std::chrono::time_point_cast<family::SessionLogger::Clock::duration>(date + time_of_day);
}

inline family::SessionLogger::NowFunction readings(
    std::vector<family::SessionLogger::Clock::time_point> times) {
    auto shared =
        std::make_shared<std::vector<family::SessionLogger::Clock::time_point>>(std::move(times));
    auto next = std::make_shared<std::size_t>(0);
    return [shared, next] { return shared->at((*next)++); };
}

inline std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CRLF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace test_support
