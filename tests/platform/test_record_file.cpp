// Record files: read (whole, or their end) without ever waiting on something that is not a file,
// changed in turn on what they hold at that moment, and written through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/record_file.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::RecordRead;
using platform::RecordText;
using test_support::read_file;
using test_support::write_file;

TEST(RecordFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
    test_support::TempDir dir;
    write_file(dir.path() / "small.csv", "id,name\r\n");
    write_file(dir.path() / "large.csv", std::string(101, 'x'));
    std::filesystem::create_directory(dir.path() / "folder.csv");
    // Opening a FIFO for reading waits for a writer unless the reader takes care not to.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.csv").c_str(), 0600), 0);

    const struct {
        const char* name;
        RecordRead outcome;
        std::string bytes;
    } cases[] = {
        {"small.csv", RecordRead::Read, "id,name\r\n"},   {"absent.csv", RecordRead::Absent, ""},
        {"no-folder/absent.csv", RecordRead::Absent, ""}, {"large.csv", RecordRead::TooLarge, ""},
        {"folder.csv", RecordRead::NotAFile, ""},         {"fifo.csv", RecordRead::NotAFile, ""},
    };
    for (const auto& c : cases) {
        const RecordText text = platform::read_record_file(dir.path() / c.name, 100);
        EXPECT_EQ(text.outcome, c.outcome) << c.name;
        EXPECT_EQ(text.bytes, c.bytes) << c.name;
    }
}

// An answer log's end: at most the budget from the end of a regular file, said whether it starts
// at the file's start; a FIFO is never waited on.
TEST(RecordFileTest, ReadsAtMostTheBudgetFromTheEndOfRegularFilesOnly) {
    test_support::TempDir dir;
    write_file(dir.path() / "short.csv", "abc\n");
    write_file(dir.path() / "exact.csv", "0123456789");
    write_file(dir.path() / "long.csv", "0123456789abcdef");
    std::filesystem::create_directory(dir.path() / "folder.csv");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.csv").c_str(), 0600), 0);

    const struct {
        const char* name;
        RecordRead outcome;
        std::string bytes;
        bool from_start;
    } cases[] = {
        {"short.csv", RecordRead::Read, "abc\n", true},
        {"exact.csv", RecordRead::Read, "0123456789", true},
        {"long.csv", RecordRead::Read, "6789abcdef", false},
        {"absent.csv", RecordRead::Absent, "", false},
        {"folder.csv", RecordRead::NotAFile, "", false},
        {"fifo.csv", RecordRead::NotAFile, "", false},
    };
    for (const auto& c : cases) {
        const platform::RecordTail tail = platform::read_record_tail(dir.path() / c.name, 10);
        EXPECT_EQ(tail.text.outcome, c.outcome) << c.name;
        EXPECT_EQ(tail.text.bytes, c.bytes) << c.name;
        if (c.outcome == RecordRead::Read) {
            EXPECT_EQ(tail.from_start, c.from_start) << c.name;
        }
    }
}

// Each change reads a number and writes it one higher: without turns, two copies read the same
// number and one of the two changes is lost.
TEST(RecordFileTest, ChangesTakeTurnsSoNoneIsLost) {
    test_support::TempDir dir;
    const auto file = dir.path() / "counter.txt";
    write_file(file, "0");
    constexpr int kPerCopy = 100;
    auto count_up = [&file] {
        for (int i = 0; i < kPerCopy; ++i) {
            const auto failure = platform::update_record_file(
                file, 100, [](const RecordText& now) -> std::optional<std::string> {
                    return std::to_string(std::stoi(now.bytes) + 1);
                });
            ASSERT_EQ(failure, platform::WriteFailure::None);
        }
    };
    std::thread first(count_up);
    std::thread second(count_up);
    first.join();
    second.join();
    EXPECT_EQ(read_file(file), std::to_string(2 * kPerCopy));
}

TEST(RecordFileTest, ChangeSeesWhatTheFileHoldsAndMayLeaveIt) {
    test_support::TempDir dir;
    const auto file = dir.path() / "settings.ini";
    std::vector<RecordRead> seen;
    auto keep = [&seen](const RecordText& now) -> std::optional<std::string> {
        seen.push_back(now.outcome);
        return std::nullopt;
    };
    EXPECT_EQ(platform::update_record_file(file, 100, keep), platform::WriteFailure::None);
    EXPECT_FALSE(std::filesystem::exists(file));
    write_file(file, "a = 1\n");
    EXPECT_EQ(platform::update_record_file(file, 100, keep), platform::WriteFailure::None);
    EXPECT_EQ(read_file(file), "a = 1\n");
    EXPECT_EQ(seen, (std::vector{RecordRead::Absent, RecordRead::Read}));
}

// A centre that keeps its settings on a shared drive links the file into place; a save must
// write where the link points and leave the link.
TEST(RecordFileTest, WritesThroughLinks) {
    test_support::TempDir dir;
    std::filesystem::create_directory(dir.path() / "shared");
    write_file(dir.path() / "shared" / "settings.ini", "old\n");
    std::filesystem::create_symlink("shared/settings.ini", dir.path() / "link.ini");
    std::filesystem::create_symlink("link.ini", dir.path() / "settings.ini");

    const auto failure = platform::update_record_file(
        dir.path() / "settings.ini", 100,
        [](const RecordText& now) -> std::optional<std::string> { return now.bytes + "new\n"; });
    ASSERT_EQ(failure, platform::WriteFailure::None);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "settings.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ini"));
    EXPECT_EQ(read_file(dir.path() / "shared" / "settings.ini"), "old\nnew\n");

    ASSERT_EQ(platform::replace_file(dir.path() / "settings.ini", "whole\n"),
              platform::WriteFailure::None);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "settings.ini"));
    EXPECT_EQ(read_file(dir.path() / "shared" / "settings.ini"), "whole\n");
}

}  // namespace
