// The answer log's last answer of a game, looked for within a fixed number of bytes at the file's
// end: found there, not found past it however the file goes on, never waited for on what is not
// a file, and what the carer is told when no level can be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/logging/answer_log_tail.h"
#include "tests/support/file_text.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_dir.h"

namespace {

using family::AnswerLogTail;
using family::AnswerPlace;
using family::AnswerTail;

const std::string HEADER =
    "game,player,session_started_at,answered_at,level,question,kind,item,chosen,chosen_kind,"
    "correct,response_ms\r\n";
constexpr std::size_t BUDGET = 1024;

std::string row(const std::string& game, int level, int question) {
    return game + ",,2026-12-17T09:00:00,2026-12-17T09:01:00," + std::to_string(level) + "," +
           std::to_string(question) + ",name,\"빨강, 진한\",1,correct,1,2300\r\n";
}

// Lines the game does not know: rows of some other width (another program's, an older format).
std::string other_width_rows(std::size_t at_least) {
    std::string rows;
    while (rows.size() < at_least) rows += "colour_quiz,2026-12-17,3,2,correct\r\n";
    return rows;
}

TEST(AnswerLogTailTest, TheLastAnswerOfTheGameIsFoundWithinTheBudgetOnly) {
    struct Case {
        const char* what;
        std::string log;
        AnswerTail outcome;
        std::optional<AnswerPlace> place;
    };
    const std::vector<Case> cases{
        {"the last row", HEADER + row("colour_quiz", 1, 2) + row("colour_quiz", 2, 3),
         AnswerTail::FOUND, AnswerPlace{2, 3}},
        {"header only", HEADER, AnswerTail::NONE, std::nullopt},
        {"a torn first row", HEADER + "colour_quiz,,2026", AnswerTail::NONE, std::nullopt},
        {"other lines after it, within the budget",
         HEADER + row("colour_quiz", 2, 2) + other_width_rows(BUDGET / 2), AnswerTail::FOUND,
         AnswerPlace{2, 2}},
        {"another game's rows after it, within the budget",
         HEADER + row("colour_quiz", 3, 1) + row("karubin", 7, 1), AnswerTail::FOUND,
         AnswerPlace{3, 1}},
        // The scan stops at the budget however much more the file holds before it.
        {"rows of another width past the budget",
         row("colour_quiz", 2, 2) + other_width_rows(100 * BUDGET), AnswerTail::UNRECOGNISED,
         std::nullopt},
        {"a long line without a break past the budget",
         row("colour_quiz", 2, 2) + std::string(3 * BUDGET, 'x') + "\r\n", AnswerTail::UNRECOGNISED,
         std::nullopt},
        {"only rows of another width", HEADER + other_width_rows(BUDGET / 4),
         AnswerTail::UNRECOGNISED, std::nullopt},
    };
    test_support::TempDir dir;
    const auto file = dir.path() / "colour_quiz_answers.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::write_file(file, c.log);
        const AnswerLogTail tail = family::read_answer_log_tail(file, "colour_quiz", BUDGET);
        EXPECT_EQ(tail.outcome, c.outcome);
        EXPECT_EQ(tail.place, c.place);
        // The carer hears of it exactly when no level can be read from what the file holds.
        const std::optional<std::string> said = family::answer_log_tail_complaint(tail, file);
        EXPECT_EQ(said.has_value(), c.outcome == AnswerTail::UNRECOGNISED);
        if (said) {
            EXPECT_NE(said->find(file.string()), std::string::npos) << *said;
            EXPECT_EQ(said->find('\n'), std::string::npos) << *said;
        }
    }
}

TEST(AnswerLogTailTest, WhatIsNotAFileIsNeverOpenedAndIsSaid) {
    test_support::TempDir dir;
    const auto fifo = dir.path() / "fifo_answers.csv";
    const auto folder = dir.path() / "folder_answers.csv";
    const auto absent = dir.path() / "absent_answers.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    for (const auto& [file, outcome] :
         {std::pair{fifo, AnswerTail::NOT_A_FILE}, std::pair{folder, AnswerTail::NOT_A_FILE},
          std::pair{absent, AnswerTail::NONE}}) {
        SCOPED_TRACE(file.string());
        AnswerLogTail tail;
        // A FIFO opened for reading would wait for a writer that never comes.
        ASSERT_TRUE(test_support::returns_within(
            [&tail, file = file] { tail = family::read_answer_log_tail(file, "colour_quiz"); }));
        EXPECT_EQ(tail.outcome, outcome);
        EXPECT_EQ(tail.place, std::nullopt);
        const auto said = family::answer_log_tail_complaint(tail, file);
        EXPECT_EQ(said.has_value(), outcome != AnswerTail::NONE);
        if (said) {
            EXPECT_NE(said->find(file.string()), std::string::npos) << *said;
        }
    }
}

}  // namespace
