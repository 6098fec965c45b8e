// What two processes appending to one new session log must leave: the header once, then only
// whole rows, as many of each writer's status as it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/log_rows.h"
#include "tests/support/log_text.h"

namespace test_support {

// The writers' rows carry `game`, equal correct-action and score fields, and the status
// "completed" (one writer) or "stopped" (the other), `rows` of each.
inline void expect_two_writers_rows(const std::filesystem::path& file, const std::string& game,
                                    int rows) {
    const std::vector<std::string> lines = crlf_lines(read_file(file));
    ASSERT_EQ(lines.size(), 1u + 2 * static_cast<std::size_t>(rows));
    EXPECT_EQ(lines[0] + "\r\n", HEADER);
    int completed = 0, stopped = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split_fields(lines[i]);
        ASSERT_EQ(fields.size(), 12u) << lines[i];
        EXPECT_EQ(fields[0], game);
        EXPECT_EQ(fields[7], fields[11]) << lines[i];
        completed += fields[1] == "completed";
        stopped += fields[1] == "stopped";
    }
    EXPECT_EQ(completed, rows);
    EXPECT_EQ(stopped, rows);
}

}  // namespace test_support
