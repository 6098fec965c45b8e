// The CSV session log: header and row text, the session's life cycle, durations, quoting,
// file-system failures and several writers appending to one file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "family/logging/csv_row.h"
#include "family/logging/session_logger.h"
#include "tests/support/korean_time.h"
#include "tests/support/log_rows.h"
#include "tests/support/log_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/torn_log_cases.h"
#include "tests/support/writer_rows.h"

namespace family {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;

using test_support::crlf_lines;
using test_support::HEADER;
using test_support::read_file;
using test_support::readings;
using test_support::split_fields;
using test_support::utc;
const std::string GAME = "sorvel_58_proverb_meaning";

class SessionLoggerTest : public ::testing::Test {
protected:
    fs::path log_file() const { return dir / (GAME + "_sessions.csv"); }

    test_support::KoreanTime korean_time;
    test_support::TempDir temp;
    fs::path dir = temp.path();
};

TEST_F(SessionLoggerTest, CompletedGameAppendsTheExampleRow) {
    // 10:00:00.7 to 10:20:30.2 Korean time is 01:00:00.7 to 01:20:30.2 UTC.
    SessionLogger logger(
        GAME, dir, readings({utc(2025, 5, 1, 1h + 700ms), utc(2025, 5, 1, 1h + 20min + 30200ms)}));
    logger.start("ko");
    for (int i = 0; i < 100; ++i) {
        logger.increment(i < 87 ? "correct_actions" : "wrong_actions");
        logger.set_metric("score", std::min(i + 1, 87));
    }
    logger.finish("completed");

    EXPECT_EQ(read_file(log_file()),
              HEADER + GAME +
                  ",completed,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,0,87,13,"
                  "0,0,87\r\n");
    EXPECT_FALSE(logger.active());
    EXPECT_FALSE(logger.started_at().has_value());
    EXPECT_TRUE(logger.metrics().empty());
}

// A new log gets the mode the user's file creation mask gives any new file, so a player who
// keeps their files private (umask 077) keeps their record private too.
TEST_F(SessionLoggerTest, NewLogFileFollowsTheUmask) {
    struct Case {
        mode_t umask;
        fs::perms expected;
    };
    using P = fs::perms;
    const Case cases[] = {
        {022, P::owner_read | P::owner_write | P::group_read | P::others_read},
        {077, P::owner_read | P::owner_write},
        {002, P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read},
    };
    for (const Case& c : cases) {
        fs::remove(log_file());
        const mode_t before = ::umask(c.umask);
        const auto t = utc(2025, 1, 2, 3h);
        SessionLogger logger(GAME, dir, readings({t, t}));
        logger.start();
        logger.finish("stopped");
        ::umask(before);
        EXPECT_EQ(fs::status(log_file()).permissions() & P::all, c.expected)
            << "umask " << std::oct << c.umask;
    }
}

TEST_F(SessionLoggerTest, HeaderOnlyWhenTheFileIsNew) {
    const auto t = utc(2025, 1, 2, 3h);
    SessionLogger logger(GAME, dir / "made" / "on demand", readings({t, t, t, t, t, t}));
    logger.start();
    logger.finish("stopped");
    logger.start();
    logger.finish("stopped");
    const std::string row =
        GAME + ",stopped,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,0,0,0,0,0\r\n";
    EXPECT_EQ(read_file(logger.log_file_path()), HEADER + row + row);

    // A deleted file starts over with its header.
    fs::remove(logger.log_file_path());
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_file(logger.log_file_path()), HEADER + row);
}

// What a file already holds decides what goes before the new row: an empty file gets the
// header, a last line without its line break gets one, so that a torn row spoils only itself.
TEST_F(SessionLoggerTest, TheNewRowStartsOnALineOfItsOwn) {
    const std::string row =
        GAME + ",completed,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,0,0,0,0,0\r\n";
    for (const test_support::TornLogCase& c : test_support::torn_log_cases(GAME, row)) {
        std::ofstream(log_file(), std::ios::binary) << c.before;
        const auto t = utc(2025, 1, 2, 3h);
        SessionLogger logger(GAME, dir, readings({t, t}));
        logger.start();
        EXPECT_EQ(logger.finish("completed"), std::nullopt) << c.name;
        EXPECT_EQ(read_file(log_file()), c.after) << c.name;
    }
}

TEST_F(SessionLoggerTest, OnlyAnOpenSessionCountsOrWrites) {
    const auto t = utc(2025, 1, 2, 3h);
    SessionLogger logger(GAME, dir, readings({t, t, t, t}));
    logger.increment("correct_actions", 5);
    logger.set_metric("score", 9);
    logger.finish("completed");
    EXPECT_FALSE(fs::exists(log_file())) << "no session, no file";
    EXPECT_TRUE(logger.metrics().empty());

    logger.start();
    logger.increment("correct_actions", 2);
    logger.increment("wrong_actions");
    logger.increment("bonus", 4);  // kept in memory, never written
    logger.set_metric("score", 2);
    EXPECT_EQ(logger.metrics().at("bonus"), 4);
    logger.finish("completed");
    logger.finish("completed");  // closed already: nothing more
    logger.increment("correct_actions");

    logger.start("ko");  // begins from zeros
    EXPECT_EQ(logger.metrics(), (std::map<std::string, int>{{"levels_cleared", 0},
                                                            {"correct_actions", 0},
                                                            {"wrong_actions", 0},
                                                            {"hints_used", 0},
                                                            {"restarts", 0},
                                                            {"score", 0}}));
    logger.finish("stopped");

    const std::vector<std::string> lines = crlf_lines(read_file(log_file()));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
              GAME + ",completed,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,2,1,0,0,2");
    EXPECT_EQ(lines[2], GAME + ",stopped,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,0,0,0,0,0");
}

TEST_F(SessionLoggerTest, StartingAgainDropsTheOpenSession) {
    SessionLogger logger(
        GAME, dir, readings({utc(2025, 1, 2, 1h), utc(2025, 1, 2, 2h), utc(2025, 1, 2, 2h + 5s)}));
    logger.start();
    logger.increment("correct_actions", 3);
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(crlf_lines(read_file(log_file())).at(1),
              GAME + ",stopped,2025-01-02T11:00:00,2025-01-02T11:00:05,5,ko,0,0,0,0,0,0");
}

TEST_F(SessionLoggerTest, DurationIsTruncatedTowardZeroFromFullReadings) {
    struct Case {
        milliseconds start, end;
        std::string started, ended, duration;
    };
    const Case cases[] = {
        {1h + 900ms, 1h + 2100ms, "10:00:00", "10:00:02", "1"},
        {1h + 2100ms, 1h + 900ms, "10:00:02", "10:00:00", "-1"},  // clock set back
        {1h + 1400ms, 1h + 900ms, "10:00:01", "10:00:00", "0"},   // -0.5 s
        {1h + 999ms, 1h + 1000ms, "10:00:00", "10:00:01", "0"},
        {1h, 1h + 59min + 59999ms, "10:00:00", "10:59:59", "3599"},
    };
    for (const Case& c : cases) {
        const fs::path file = log_file();
        fs::remove(file);
        SessionLogger logger(GAME, dir,
                             readings({utc(2025, 5, 1, c.start), utc(2025, 5, 1, c.end)}));
        logger.start();
        logger.finish("completed");
        const std::vector<std::string> fields = split_fields(crlf_lines(read_file(file)).at(1));
        ASSERT_EQ(fields.size(), 12u);
        EXPECT_EQ(fields[2], "2025-05-01T" + c.started);
        EXPECT_EQ(fields[3], "2025-05-01T" + c.ended);
        EXPECT_EQ(fields[4], c.duration) << c.started << " to " << c.ended;
    }
}

TEST_F(SessionLoggerTest, UsesLocalDateAcrossMidnight) {
    // 23:30 UTC on 31 December is already New Year's morning in Korea.
    SessionLogger logger(GAME, dir,
                         readings({utc(2024, 12, 31, 23h + 30min), utc(2025, 1, 1, 0h + 15s)}));
    logger.start();
    logger.finish("completed");
    const std::vector<std::string> fields = split_fields(crlf_lines(read_file(log_file())).at(1));
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[2], "2025-01-01T08:30:00");
    EXPECT_EQ(fields[3], "2025-01-01T09:00:15");
    EXPECT_EQ(fields[4], "1815");
}

TEST(CsvRow, QuotesOnlyWhatNeedsQuoting) {
    struct Case {
        std::string field, written;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"한글 텍스트", "한글 텍스트"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"'single' and ;", "'single' and ;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csv_field(c.field), c.written) << c.field;
    }
    EXPECT_EQ(format_row({"a", "b,c", ""}), "a,\"b,c\",\r\n");
    EXPECT_EQ(format_row({}), "\r\n");
}

TEST_F(SessionLoggerTest, QuotesTextFieldsThatNeedIt) {
    const auto t = utc(2025, 1, 2, 3h);
    SessionLogger logger("odd,game", dir, readings({t, t}));
    logger.start("k\"o");
    logger.finish("stopped\r\nearly");
    EXPECT_EQ(read_file(dir / "odd,game_sessions.csv"),
              HEADER +
                  "\"odd,game\",\"stopped\r\nearly\",2025-01-02T12:00:00,2025-01-02T12:00:00,0,"
                  "\"k\"\"o\",0,0,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, FileSystemFailuresAreToldAndLoseOnlyTheirRow) {
    const auto t = utc(2025, 1, 2, 3h);
    const std::string row =
        GAME + ",stopped,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,1,0,0,0,0\r\n";

    // The folder cannot be made: its parent is a regular file.
    std::ofstream(dir / "not_a_folder") << "x";
    SessionLogger blocked(GAME, dir / "not_a_folder" / "logs", readings({t, t}));
    EXPECT_NO_THROW(blocked.start());
    EXPECT_TRUE(blocked.active()) << "play goes on with a session that cannot be written";
    EXPECT_NO_THROW(blocked.increment("correct_actions"));
    std::optional<SessionLogFailure> failure;
    EXPECT_NO_THROW(failure = blocked.finish("stopped"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->file, blocked.log_file_path());
    EXPECT_EQ(failure->cause, SessionLogFailure::Cause::FOLDER_IS_FILE);
    EXPECT_EQ(failure->reason(), "기록 폴더 자리에 같은 이름의 파일이 있습니다");
    EXPECT_FALSE(blocked.active());
    EXPECT_EQ(blocked.finish("stopped"), std::nullopt) << "no session, nothing to fail";

    // A full disk: the log file is a link to /dev/full, so the write fails with ENOSPC.
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", log_file());
        SessionLogger full(GAME, dir, readings({t, t, t, t}));
        full.start();
        full.increment("correct_actions");
        EXPECT_NO_THROW(failure = full.finish("stopped"));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->cause, SessionLogFailure::Cause::NO_SPACE);
        EXPECT_EQ(failure->reason(), "저장 공간이 가득 찼습니다");
        EXPECT_FALSE(full.active());
        fs::remove(log_file());

        // The next good write is whole, header included.
        full.start();
        full.increment("correct_actions");
        EXPECT_EQ(full.finish("stopped"), std::nullopt);
        EXPECT_EQ(read_file(log_file()), HEADER + row);
        fs::remove(log_file());
    }

    // The file's place is taken by a folder: opening fails.
    fs::create_directory(log_file());
    SessionLogger shadowed(GAME, dir, readings({t, t}));
    shadowed.start();
    EXPECT_NO_THROW(failure = shadowed.finish("stopped"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->cause, SessionLogFailure::Cause::FILE_IS_FOLDER);
    EXPECT_FALSE(shadowed.active());
    EXPECT_TRUE(fs::is_directory(log_file()));
    fs::remove(log_file());

    // The file is a link to a file that does not exist: nothing is made at the link's target.
    fs::create_symlink(dir / "gone" / "elsewhere.csv", log_file());
    SessionLogger dangling(GAME, dir, readings({t, t}));
    dangling.start();
    failure = dangling.finish("stopped");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->cause, SessionLogFailure::Cause::BROKEN_LINK);
    EXPECT_EQ(failure->reason(), "기록 파일이 없는 파일을 가리키는 링크입니다");
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// Without a folder the log goes to "session_logs" in the working folder. From a build tree
// (not an installed copy) a game's folder is the checkout folder it names, made canonical.
TEST(SessionLoggerDefaults, FoldersOfAnUnnamedLogAndOfACheckout) {
    EXPECT_EQ(SessionLogger("g").log_dir(), fs::path("session_logs"));
    EXPECT_EQ(SessionLogger("g").log_file_path(), fs::path("session_logs") / "g_sessions.csv");

    test_support::TempDir checkout;
    const fs::path base = fs::canonical(checkout.path());
    fs::create_directory(base / "game");
    struct Case {
        fs::path given, expected;
    };
    for (const Case& c : {Case{base / "session_logs", base / "session_logs"},
                          Case{base / "game" / ".." / "session_logs", base / "session_logs"},
                          Case{base / "game" / "." / "logs", base / "game" / "logs"}}) {
        EXPECT_EQ(default_log_dir("colour_quiz", c.given), c.expected) << c.given;
    }
}

// Runs one writer process per status, each with its own logger appending `rows` sessions to
// the same file. The children wait on a pipe until all exist, so they really race.
void run_writer_processes(const fs::path& dir, const std::string& game,
                          const std::vector<std::string>& statuses, int rows) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (const std::string& status : statuses) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char byte = 0;
            while (read(gate[0], &byte, 1) > 0) {
            }
            SessionLogger logger(game, dir);
            for (int i = 0; i < rows; ++i) {
                logger.start();
                logger.increment("correct_actions", i);
                logger.set_metric("score", i);
                logger.finish(status);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate: every child's read sees end of file
    for (const pid_t child : children) {
        int result = 0;
        ASSERT_EQ(waitpid(child, &result, 0), child);
        EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0);
    }
}

// Two processes append 200 rows each to one new file: one header, and every row whole.
TEST_F(SessionLoggerTest, SeparateProcessesAppendWholeRows) {
    constexpr int ROWS = 200;
    run_writer_processes(dir, GAME, {"completed", "stopped"}, ROWS);

    test_support::expect_two_writers_rows(log_file(), GAME, ROWS);
}

// Writers racing to create the file: exactly one of them writes the header, before any row.
TEST_F(SessionLoggerTest, RacingCreatorsWriteOneHeader) {
    for (int round = 0; round < 20; ++round) {
        const std::string game = "race" + std::to_string(round);
        run_writer_processes(dir, game, {"a", "b", "c", "d"}, 1);
        const std::vector<std::string> lines =
            crlf_lines(read_file(dir / (game + "_sessions.csv")));
        ASSERT_EQ(lines.size(), 5u) << "round " << round;
        EXPECT_EQ(lines[0] + "\r\n", HEADER) << "round " << round;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_EQ(split_fields(lines[i]).at(0), game) << "round " << round;
        }
    }
    // Creating a file leaves nothing else behind in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 20);
}

// Writers racing on an existing empty file, or on one whose last row was cut short: exactly
// one of them adds the header or the missing line break.
TEST_F(SessionLoggerTest, RacingWritersMendTheFileOnce) {
    const std::string header_line = HEADER.substr(0, HEADER.size() - 2);
    for (int round = 0; round < 20; ++round) {
        const std::string game = "mend" + std::to_string(round);
        const bool torn = round % 2 == 1;
        std::ofstream(dir / (game + "_sessions.csv"), std::ios::binary)
            << (torn ? HEADER + game + ",cut sho" : "");
        run_writer_processes(dir, game, {"a", "b", "c", "d"}, 1);
        const std::vector<std::string> lines =
            crlf_lines(read_file(dir / (game + "_sessions.csv")));
        ASSERT_EQ(lines.size(), torn ? 6u : 5u) << "round " << round;
        EXPECT_EQ(lines[0], header_line) << "round " << round;
        if (torn) {
            EXPECT_EQ(lines[1], game + ",cut sho");
        }
        for (std::size_t i = torn ? 2 : 1; i < lines.size(); ++i) {
            EXPECT_EQ(split_fields(lines[i]).size(), 12u) << "round " << round << ": " << lines[i];
        }
    }
}

}  // namespace
}  // namespace family
