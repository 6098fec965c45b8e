// The session log under file-system faults that need more than a temporary folder: the folder
// removed while a session is open, a read-only folder and a small file system that fills up.
// Whatever fails, play goes on, the file only ever holds whole rows and the next good write
// is whole. The mounts need root (or CAP_SYS_ADMIN); elsewhere those tests are skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "family/logging/session_logger.h"
#include "tests/support/log_rows.h"

namespace family {
namespace {

namespace fs = std::filesystem;

const std::string GAME = "sorvel_58_proverb_meaning";
using test_support::HEADER;

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data rows of a log that holds nothing but whole rows: the header, then rows of this
// game each ended by CR LF. Any torn, partial or glued-together row fails the test.
std::vector<std::string> whole_rows(const std::string& text) {
    static const std::regex ROW(GAME +
                                ",(completed|stopped),\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,"
                                "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,-?\\d+,ko(,\\d+){6}");
    std::vector<std::string> rows;
    if (text.empty()) return rows;
    EXPECT_EQ(text.compare(0, HEADER.size(), HEADER), 0)
        << "the file does not begin with the header";
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        << "the file ends inside a row: ..."
        << text.substr(text.size() > 80 ? text.size() - 80 : 0);
    std::size_t start = HEADER.size();
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string row = text.substr(start, end - start);
        EXPECT_TRUE(std::regex_match(row, ROW)) << "not a whole row: " << row;
        rows.push_back(row);
        start = end + 2;
    }
    return rows;
}

// Files the logger may have left beside the log (a staging file it failed to clean up).
std::vector<std::string> other_files(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name != GAME + "_sessions.csv" && name != "filler" && name != "lost+found") {
            names.push_back(name);
        }
    }
    return names;
}

// Plays one session; the reason its row could not be written, if it could not.
std::optional<SessionLogFailure> play_session(SessionLogger& logger, int correct,
                                              const std::string& status = "stopped") {
    logger.start("ko");
    logger.increment("correct_actions", correct);
    logger.set_metric("score", correct);
    std::optional<SessionLogFailure> failure;
    EXPECT_NO_THROW(failure = logger.finish(status));
    EXPECT_FALSE(logger.active()) << "the session closes even when its row cannot be written";
    return failure;
}

class SessionLogFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "session_log_faults_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        dir = m_root / "logs";
    }
    void TearDown() override {
        if (m_mounted) ::umount2(dir.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }

    // A fresh tmpfs of `bytes` on `dir`; false when this process may not mount.
    bool mount_small_disk(const std::string& bytes) {
        fs::create_directories(dir);
        const std::string options = "size=" + bytes + ",mode=0755";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            EXPECT_TRUE(errno == EPERM || errno == EACCES) << std::strerror(errno);
            return false;
        }
        m_mounted = true;
        return true;
    }
    void remount(bool read_only) {
        const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
        ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", flags, nullptr), 0)
            << std::strerror(errno);
    }
    fs::path log_file() const { return dir / (GAME + "_sessions.csv"); }

    fs::path dir;

private:
    fs::path m_root;
    bool m_mounted = false;
};

TEST_F(SessionLogFaultTest, FolderRemovedWhileASessionIsOpen) {
    SessionLogger logger(GAME, dir);
    play_session(logger, 1);
    ASSERT_EQ(whole_rows(read_file(log_file())).size(), 1u);

    // Removed outright: the folder is made again and the open session's row is kept, alone
    // in a new file that starts with its header.
    logger.start("ko");
    logger.increment("correct_actions", 2);
    fs::remove_all(dir);
    ASSERT_NO_THROW(logger.finish("stopped"));
    EXPECT_FALSE(logger.active());
    const std::vector<std::string> kept = whole_rows(read_file(log_file()));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept.front().find(",stopped,"), std::string::npos);

    // Replaced by a regular file of the same name: that file is left alone.
    fs::remove_all(dir);
    logger.start("ko");
    fs::remove_all(dir);
    std::ofstream(dir) << "not a folder";
    ASSERT_NO_THROW(logger.finish("stopped"));
    EXPECT_EQ(read_file(dir), "not a folder");
    fs::remove(dir);

    // The next session makes the folder again and writes a whole new file.
    play_session(logger, 3);
    const std::vector<std::string> rows = whole_rows(read_file(log_file()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.back().substr(rows.back().size() - 11), "0,3,0,0,0,3");
    EXPECT_TRUE(other_files(dir).empty());
}

TEST_F(SessionLogFaultTest, ReadOnlyFolderDropsTheRowAndLeavesTheFileWhole) {
    // Root writes through permission bits, so for root the folder is a read-only mount.
    const bool as_root = ::geteuid() == 0;
    if (as_root && !mount_small_disk("64k")) GTEST_SKIP() << "mounting is not permitted here";
    SessionLogger logger(GAME, dir);
    play_session(logger, 1);
    const std::string before = read_file(log_file());
    ASSERT_EQ(whole_rows(before).size(), 1u);

    if (as_root) {
        remount(true);
    } else {
        fs::permissions(log_file(), fs::perms::owner_read);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const auto expected =
        as_root ? SessionLogFailure::Cause::READ_ONLY : SessionLogFailure::Cause::NO_PERMISSION;
    for (int i = 0; i < 3; ++i) {
        const std::optional<SessionLogFailure> failure = play_session(logger, 2);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->cause, expected);
        EXPECT_EQ(failure->file, log_file());
    }
    EXPECT_EQ(read_file(log_file()), before);
    // A read-only folder from the start: no file, nothing else left behind.
    fs::path fresh_file = dir / "other_game_sessions.csv";
    SessionLogger other("other_game", dir);
    const std::optional<SessionLogFailure> fresh = play_session(other, 1);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->cause, expected);
    EXPECT_FALSE(fs::exists(fresh_file));

    if (as_root) {
        remount(false);
    } else {
        fs::permissions(dir, fs::perms::owner_all);
        fs::permissions(log_file(), fs::perms::owner_read | fs::perms::owner_write);
    }
    play_session(logger, 4);
    const std::vector<std::string> rows = whole_rows(read_file(log_file()));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].substr(rows[1].size() - 11), "0,4,0,0,0,4");
    EXPECT_TRUE(other_files(dir).empty());
}

// A 16 KiB file system that the log fills up: rows that do not fit are dropped whole, and once
// there is room again the next row lands whole after the last whole one.
TEST_F(SessionLogFaultTest, FullDiskNeverLeavesAPartialRow) {
    if (!mount_small_disk("16k")) GTEST_SKIP() << "mounting is not permitted here";
    // One page held back, to be freed once the disk is full.
    std::ofstream(dir / "filler") << std::string(4096, 'f');

    SessionLogger logger(GAME, dir);
    std::size_t kept = 0;
    int dropped = 0;
    for (int i = 0; i < 200; ++i) {
        const std::optional<SessionLogFailure> failure = play_session(logger, i % 10);
        const std::size_t rows = whole_rows(read_file(log_file())).size();
        if (HasFailure()) FAIL() << "after session " << i;
        if (rows == kept) ++dropped;
        EXPECT_TRUE(rows == kept || rows == kept + 1);
        // A dropped row is always told, and only a dropped one.
        EXPECT_EQ(failure.has_value(), rows == kept) << "session " << i;
        if (failure) {
            EXPECT_EQ(failure->cause, SessionLogFailure::Cause::NO_SPACE);
        }
        kept = rows;
    }
    ASSERT_GT(dropped, 0) << "the disk never filled up";
    EXPECT_TRUE(other_files(dir).empty());

    fs::remove(dir / "filler");
    play_session(logger, 7);
    const std::vector<std::string> rows = whole_rows(read_file(log_file()));
    ASSERT_EQ(rows.size(), kept + 1);
    EXPECT_EQ(rows.back().substr(rows.back().size() - 11), "0,7,0,0,0,7");
}

}  // namespace
}  // namespace family
