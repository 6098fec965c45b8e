// The CSV answer log's writer: the header and row text, a row on a line of its own whatever the
// file already holds, and a row that cannot be written given back as the reason.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "family/logging/answer_log_format.h"
#include "family/logging/answer_logger.h"
#include "tests/support/korean_time.h"
#include "tests/support/log_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/torn_log_cases.h"

namespace family {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::read_file;
using test_support::utc;

const std::string GAME = "sorvel_58_proverb_meaning";
// Written out, so that a change to the column list fails here rather than agreeing silently.
const std::string ANSWER_HEADER =
    "game,player,session_started_at,answered_at,level,question,kind,item,chosen,chosen_kind,"
    "correct,response_ms\r\n";

AnswerRecord literal_answer() {
    AnswerRecord answer;
    answer.session_started_at = utc(2025, 5, 1, 1h + 700ms);  // 10:00:00.7 in Korea
    answer.answered_at = utc(2025, 5, 1, 1h + 5min + 3999ms);
    answer.level = 3;
    answer.question = 2;
    answer.kind = "meaning";
    answer.item = "등잔 밑이 어둡다";
    answer.chosen = 4;
    answer.chosen_kind = "literal";
    answer.correct = false;
    answer.response_ms = 8123;
    return answer;
}

class AnswerLoggerTest : public ::testing::Test {
protected:
    fs::path log_file() const { return dir / (GAME + "_answers.csv"); }

    test_support::KoreanTime korean_time;
    test_support::TempDir temp;
    fs::path dir = temp.path();
};

TEST(AnswerLogFormatTest, TheHeaderNamesTheColumnsInOrder) {
    EXPECT_EQ(std::string(ANSWER_LOG_HEADER), ANSWER_HEADER);
    EXPECT_EQ(answer_log_file_name(GAME), GAME + "_answers.csv");
}

TEST(AnswerLogFormatTest, RowText) {
    test_support::KoreanTime korean_time;
    struct Case {
        const char* name;
        AnswerRecord answer;
        std::string row;
    };
    AnswerRecord no_session = literal_answer();
    no_session.session_started_at.reset();
    no_session.correct = true;
    no_session.chosen_kind = "correct";
    AnswerRecord awkward = literal_answer();
    awkward.item = "콩 심은 데, \"콩\"\r\n난다";
    awkward.kind = "two\nlines";
    awkward.player = "김, 순자";
    const Case cases[] = {
        {"a literal reading chosen", literal_answer(),
         GAME +
             ",,2025-05-01T10:00:00,2025-05-01T10:05:03,3,2,meaning,등잔 밑이 어둡다,4,literal,0,"
             "8123\r\n"},
        {"no session open", no_session,
         GAME + ",,,2025-05-01T10:05:03,3,2,meaning,등잔 밑이 어둡다,4,correct,1,8123\r\n"},
        {"commas, quotes and line breaks", awkward,
         GAME + ",\"김, 순자\",2025-05-01T10:00:00,2025-05-01T10:05:03,3,2,two lines,"
                "\"콩 심은 데, \"\"콩\"\"  난다\",4,literal,0,8123\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_answer_row(GAME, c.answer), c.row) << c.name;
    }
}

TEST_F(AnswerLoggerTest, HeaderOnlyWhenTheFileIsNewAndTheFolderMadeOnDemand) {
    AnswerLogger logger(GAME, dir / "made" / "on demand");
    EXPECT_EQ(logger.log_file_path(), dir / "made" / "on demand" / (GAME + "_answers.csv"));
    const std::string row = format_answer_row(GAME, literal_answer());
    EXPECT_EQ(logger.append(literal_answer()), std::nullopt);
    EXPECT_EQ(logger.append(literal_answer()), std::nullopt);
    EXPECT_EQ(read_file(logger.log_file_path()), ANSWER_HEADER + row + row);

    // A deleted file, or its folder, starts over with its header.
    fs::remove_all(dir / "made");
    EXPECT_EQ(logger.append(literal_answer()), std::nullopt);
    EXPECT_EQ(read_file(logger.log_file_path()), ANSWER_HEADER + row);
}

TEST_F(AnswerLoggerTest, TheNewRowStartsOnALineOfItsOwn) {
    const std::string row = format_answer_row(GAME, literal_answer());
    for (const auto& c : test_support::torn_log_cases(GAME, row, ANSWER_HEADER)) {
        std::ofstream(log_file(), std::ios::binary) << c.before;
        AnswerLogger logger(GAME, dir);
        EXPECT_EQ(logger.append(literal_answer()), std::nullopt) << c.name;
        EXPECT_EQ(read_file(log_file()), c.after) << c.name;
    }
}

// Whatever stands in the way, the row is dropped whole, the reason comes back naming the answer
// file, and what stood there is left as it was.
TEST_F(AnswerLoggerTest, ARowThatCannotBeWrittenIsGivenBackWithItsReason) {
    using Cause = SessionLogFailure::Cause;
    struct Case {
        const char* name;
        void (*block)(const fs::path& folder, const fs::path& file);
        Cause cause;
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [](const fs::path& folder, const fs::path&) { std::ofstream(folder) << "x"; },
         Cause::FOLDER_IS_FILE},
        {"a folder where the file should be",
         [](const fs::path&, const fs::path& file) { fs::create_directories(file / "inside"); },
         Cause::FILE_IS_FOLDER},
        {"a link to nothing",
         [](const fs::path& folder, const fs::path& file) {
             fs::create_directories(folder);
             fs::create_symlink(folder / "gone" / "answers.csv", file);
         },
         Cause::BROKEN_LINK},
    };
    for (const Case& c : cases) {
        const fs::path folder = dir / c.name;
        AnswerLogger logger(GAME, folder);
        c.block(folder, logger.log_file_path());
        std::optional<SessionLogFailure> failure;
        ASSERT_NO_THROW(failure = logger.append(literal_answer())) << c.name;
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->cause, c.cause) << c.name;
        EXPECT_EQ(failure->file, logger.log_file_path()) << c.name;
        if (fs::is_regular_file(folder)) {
            EXPECT_EQ(read_file(folder), "x") << c.name;
        }
    }
}

}  // namespace
}  // namespace family
