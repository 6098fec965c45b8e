// The settings file on the desktop: what start-up makes of a missing, unreadable or odd file, and
// that a save replaces the file whole or leaves the old one as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "family/settings/settings_file.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

namespace family {
namespace {

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

CarerSettings changed() {
    CarerSettings settings;
    settings.show_answer = true;
    settings.feedback = FeedbackTiming::THREE_SECONDS;
    return settings;
}

class SettingsFileTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    fs::path file = dir.path() / "karubin" / "settings.ini";
};

TEST_F(SettingsFileTest, AMissingFileIsTheDefaultsWithoutAWord) {
    const SettingsFileReading reading = read_settings_file(file);
    EXPECT_EQ(reading.settings, CarerSettings{});
    EXPECT_TRUE(reading.complaints.empty());
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsOneLineAndTheDefaults) {
    fs::create_directories(file.parent_path());
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
        // A pipe nobody writes to would hold the start up for ever if it were opened.
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a huge file", [](const fs::path& at) { write_file(at, std::string(100000, '#')); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(file);
        c.make(file);
        const SettingsFileReading reading = read_settings_file(file);
        EXPECT_EQ(reading.settings, CarerSettings{}) << c.what;
        ASSERT_EQ(reading.complaints.size(), 1u) << c.what;
        EXPECT_NE(reading.complaints[0].find(file.string()), std::string::npos) << c.what;
    }
}

TEST_F(SettingsFileTest, EachWarningIsOneLineNamingTheFileAndTheRestIsRead) {
    fs::create_directories(file.parent_path());
    write_file(file, "show_answer = true\nloudness = 11\nfeedback = forever\nresume = yes\n");
    const SettingsFileReading reading = read_settings_file(file);
    CarerSettings expected;
    expected.show_answer = true;
    expected.resume = true;
    EXPECT_EQ(reading.settings, expected);
    ASSERT_EQ(reading.complaints.size(), 2u);
    for (const std::string& line : reading.complaints) {
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST_F(SettingsFileTest, SaveMakesTheFolderAndReadsBackTheSame) {
    ASSERT_EQ(save_settings_file(file, changed()), std::nullopt);
    const SettingsFileReading reading = read_settings_file(file);
    EXPECT_EQ(reading.settings, changed());
    EXPECT_TRUE(reading.complaints.empty());
    // Saved again over the old file, nothing else is left beside it.
    ASSERT_EQ(save_settings_file(file, CarerSettings{}), std::nullopt);
    EXPECT_EQ(read_settings_file(file).settings, CarerSettings{});
    EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndLeavesWhatWasThere) {
    // A file where the folder should be, and a folder where the file should be: both fail for
    // every user, root too.
    const fs::path blocked = dir.path() / "blocked" / "settings.ini";
    write_file(dir.path() / "blocked", "not a folder");
    const auto reason = save_settings_file(blocked, changed());
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    EXPECT_EQ(read_file(dir.path() / "blocked"), "not a folder");

    fs::create_directories(file);
    EXPECT_EQ(save_settings_file(file, changed()), "보통 파일이 아닙니다");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, AFullDiskNeverLeavesAHalfWrittenFile) {
    // A tiny file system of its own, filled up after the first save.
    const fs::path disk = dir.path() / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
        EXPECT_TRUE(errno == EPERM || errno == EACCES) << std::strerror(errno);
        GTEST_SKIP() << "mounting is not permitted here";
    }
    const fs::path saved = disk / "settings.ini";
    ASSERT_EQ(save_settings_file(saved, changed()), std::nullopt);
    const std::string before = read_file(saved);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 16 && filler; ++i) filler << block;
    }
    EXPECT_EQ(save_settings_file(saved, CarerSettings{}), "디스크에 남은 공간이 모자랍니다");
    EXPECT_EQ(read_file(saved), before);
    auto names = names_in(disk);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "settings.ini"}));
    ::umount(disk.c_str());
}

}  // namespace
}  // namespace family
