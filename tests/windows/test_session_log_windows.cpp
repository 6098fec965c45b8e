// The session log on Windows: the same bytes as on Linux, a Korean-named folder, failures that
// lose only their row, and several processes appending to one file. The program is its own
// second writer: started with --append-rows it appends rows and exits (see main below).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "family/logging/session_logger.h"
#include "platform/command_line.h"
#include "platform/utf8_path.h"
#include "tests/support/log_rows.h"
#include "tests/support/log_text.h"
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

std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    for (wchar_t ch : argument) {
        if (ch == L'"') text += L'\\';
        text += ch;
    }
    return text + L"\"";
}

// Runs one copy of this program per status, each appending `rows` sessions to the same log.
// The copies wait on one event until all of them exist, so that they really race.
void run_writer_processes(const fs::path& dir, const std::string& game,
                          const std::vector<std::string>& statuses, int rows) {
    static int gate_number = 0;
    const std::wstring gate_name = L"Local\\karubin-log-test-" +
                                   std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(gate_number++);
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, gate_name.c_str());
    ASSERT_NE(gate, nullptr);
    wchar_t self[MAX_PATH * 4];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH * 4), 0u);

    std::vector<HANDLE> children;
    for (const std::string& status : statuses) {
        std::wstring command = quoted(self) + L" --append-rows " + quoted(dir.wstring()) + L" " +
                               quoted(fs::path(game).wstring()) + L" " +
                               quoted(fs::path(status).wstring()) + L" " + std::to_wstring(rows) +
                               L" " + quoted(gate_name);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        CloseHandle(process.hThread);
        children.push_back(process.hProcess);
    }
    SetEvent(gate);
    for (HANDLE child : children) {
        EXPECT_EQ(WaitForSingleObject(child, 120000), WAIT_OBJECT_0);
        DWORD code = 1;
        EXPECT_TRUE(GetExitCodeProcess(child, &code));
        EXPECT_EQ(code, 0u);
        CloseHandle(child);
    }
    CloseHandle(gate);
}

class SessionLogWindowsTest : public ::testing::Test {
protected:
    // Korean time (UTC+9), so that a writer using UTC instead of local time shows up.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_saved_tz = tz != nullptr ? tz : "";
        _putenv_s("TZ", "KST-9");
        _tzset();
        std::random_device seed;
        dir = fs::temp_directory_path() / ("karubin-log-" + std::to_string(seed()));
        ASSERT_TRUE(fs::create_directory(dir));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        _putenv_s("TZ", m_saved_tz.c_str());
        _tzset();
    }
    fs::path log_file() const { return dir / (GAME + "_sessions.csv"); }

    fs::path dir;

private:
    std::string m_saved_tz;
};

TEST_F(SessionLogWindowsTest, RowsAreByteForByteTheSameAsElsewhere) {
    // 10:00:00.7 to 10:20:30.2 Korean time is 01:00:00.7 to 01:20:30.2 UTC.
    SessionLogger logger(
        GAME, dir,
        readings({utc(2025, 5, 1, 1h + 700ms), utc(2025, 5, 1, 1h + 20min + 30200ms),
                  utc(2025, 5, 1, 15h - 1s), utc(2025, 5, 1, 15h + 1s)}));
    logger.start("ko");
    for (int i = 0; i < 100; ++i) {
        logger.increment(i < 87 ? "correct_actions" : "wrong_actions");
        logger.set_metric("score", std::min(i + 1, 87));
    }
    logger.finish("completed");
    logger.start("k\"o");
    logger.finish("stopped\r\nearly");
    EXPECT_EQ(read_file(log_file()),
              HEADER + GAME +
                  ",completed,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,0,87,13,0,0,87\r\n" +
                  GAME +
                  ",\"stopped\r\nearly\",2025-05-01T23:59:59,2025-05-02T00:00:01,2,\"k\"\"o\","
                  "0,0,0,0,0,0\r\n");
}

// A user or folder name in Korean: the path reaches the file system as Unicode, never through
// the ANSI code page (which would turn it into question marks).
TEST_F(SessionLogWindowsTest, KoreanNamedFolder) {
    const fs::path logs = dir / platform::path_from_utf8("김영희의 기록") / "session_logs";
    const auto t = utc(2025, 1, 2, 3h);
    SessionLogger logger(GAME, logs, readings({t, t}));
    logger.start();
    logger.increment("correct_actions");
    logger.finish("stopped");
    EXPECT_EQ(
        read_file(logs / (GAME + "_sessions.csv")),
        HEADER + GAME + ",stopped,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,1,0,0,0,0\r\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(platform::utf8_of(entry.path().filename()));
    }
    EXPECT_EQ(names, std::vector<std::string>{"김영희의 기록"});
}

TEST_F(SessionLogWindowsTest, FailuresAreToldAndLoseOnlyTheirRow) {
    const auto t = utc(2025, 1, 2, 3h);
    const std::string row =
        GAME + ",stopped,2025-01-02T12:00:00,2025-01-02T12:00:00,0,ko,0,0,0,0,0,0\r\n";

    // The folder cannot be made: its parent is a regular file.
    std::ofstream(dir / "not_a_folder") << "x";
    SessionLogger blocked(GAME, dir / "not_a_folder" / "logs", readings({t, t}));
    blocked.start();
    EXPECT_TRUE(blocked.active()) << "play goes on with a session that cannot be written";
    std::optional<SessionLogFailure> failure;
    EXPECT_NO_THROW(failure = blocked.finish("stopped"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->cause, SessionLogFailure::Cause::FOLDER_IS_FILE);
    EXPECT_FALSE(blocked.active());

    // Another program holds the file without sharing writes (as a spreadsheet does): that
    // row is lost, the next one after it lets go is written.
    SessionLogger logger(GAME, dir, readings({t, t, t, t, t, t}));
    logger.start();
    logger.finish("stopped");
    HANDLE held = CreateFileW(log_file().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    logger.start();
    EXPECT_NO_THROW(failure = logger.finish("stopped"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->cause, SessionLogFailure::Cause::IN_USE);
    EXPECT_FALSE(logger.active());
    CloseHandle(held);
    logger.start();
    EXPECT_EQ(logger.finish("stopped"), std::nullopt);
    EXPECT_EQ(read_file(log_file()), HEADER + row + row);

    // The file's place is taken by a folder: opening fails, the folder stays.
    fs::remove(log_file());
    fs::create_directory(log_file());
    SessionLogger shadowed(GAME, dir, readings({t, t}));
    shadowed.start();
    EXPECT_NO_THROW(failure = shadowed.finish("stopped"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->cause, SessionLogFailure::Cause::FILE_IS_FOLDER);
    EXPECT_TRUE(fs::is_directory(log_file()));
}

// What a file already holds decides what goes before the new row: an empty file gets the
// header, a last line without its line break gets one, so that a torn row spoils only itself.
TEST_F(SessionLogWindowsTest, TheNewRowStartsOnALineOfItsOwn) {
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

// Two processes append 200 rows each to one new file: one header, and every row whole.
TEST_F(SessionLogWindowsTest, SeparateProcessesAppendWholeRows) {
    constexpr int ROWS = 200;
    run_writer_processes(dir, GAME, {"completed", "stopped"}, ROWS);

    test_support::expect_two_writers_rows(log_file(), GAME, ROWS);
}

// Writers racing to create the file, in a Korean-named folder: exactly one of them writes the
// header, before any row, and no staging file is left behind.
TEST_F(SessionLogWindowsTest, RacingCreatorsWriteOneHeader) {
    const fs::path logs = dir / platform::path_from_utf8("기록");
    fs::create_directory(logs);
    constexpr int ROUNDS = 10;
    for (int round = 0; round < ROUNDS; ++round) {
        const std::string game = "race" + std::to_string(round);
        run_writer_processes(logs, game, {"a", "b", "c", "d"}, 1);
        const std::vector<std::string> lines =
            crlf_lines(read_file(logs / (game + "_sessions.csv")));
        ASSERT_EQ(lines.size(), 5u) << "round " << round;
        EXPECT_EQ(lines[0] + "\r\n", HEADER) << "round " << round;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_EQ(split_fields(lines[i]).at(0), game) << "round " << round;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(logs), fs::directory_iterator()), ROUNDS);
}

// The second writer: --append-rows DIR GAME STATUS ROWS GATE.
int append_rows(const std::vector<std::string>& args) {
    if (args.size() != 6) return 2;
    HANDLE gate =
        OpenEventW(SYNCHRONIZE, FALSE, fs::path(platform::path_from_utf8(args[5])).c_str());
    if (gate == nullptr) return 3;
    WaitForSingleObject(gate, 60000);
    CloseHandle(gate);
    SessionLogger logger(args[2], platform::path_from_utf8(args[1]));
    const int rows = std::stoi(args[4]);
    for (int i = 0; i < rows; ++i) {
        logger.start();
        logger.increment("correct_actions", i);
        logger.set_metric("score", i);
        logger.finish(args[3]);
    }
    return 0;
}

}  // namespace
}  // namespace family

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::utf8_arguments(argc, argv);
    if (!args.empty() && args[0] == "--append-rows") return family::append_rows(args);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
