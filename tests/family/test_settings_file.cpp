// The settings file on the desktop: what start-up makes of a missing, unreadable or odd file, and
// that a save changes only what the carer changed in what the file holds then, in one step, or
// leaves the old file as it was.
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
    EXPECT_FALSE(reading.found);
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
        EXPECT_TRUE(reading.found) << c.what;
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

// The file beside it that saves take turns by, and nothing else: no new file left behind.
const std::vector<std::string> SAVED_NAMES{"settings.ini", "settings.ini.lock"};

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SettingsFileTest, SaveMakesTheFolderAndReadsBackTheSame) {
    const SettingsFileSave first = save_settings_file(file, CarerSettings{}, changed());
    ASSERT_EQ(first.failure, std::nullopt);
    EXPECT_EQ(first.settings, changed());
    // A file that was not there is what the game has always written.
    EXPECT_EQ(read_file(file), format_carer_settings(changed()));
    const SettingsFileReading reading = read_settings_file(file);
    EXPECT_EQ(reading.settings, changed());
    EXPECT_TRUE(reading.complaints.empty());
    EXPECT_TRUE(reading.found);
    // Saved again over the old file, nothing else is left beside it.
    ASSERT_EQ(save_settings_file(file, changed(), CarerSettings{}).failure, std::nullopt);
    EXPECT_EQ(read_file(file), format_carer_settings(CarerSettings{}));
    EXPECT_EQ(sorted(names_in(file.parent_path())), SAVED_NAMES);
}

// Two copies of the game (two windows, or a second PC on a shared folder) both opened the screen
// on the same file; each saves a different setting, and both are kept, with the carer's own
// lines.
TEST_F(SettingsFileTest, TwoCopiesSavingDifferentSettingsAreBothKept) {
    fs::create_directories(file.parent_path());
    const std::string carers = "# 어머니 방 PC\nvolume = 11\nfeedback = forever\n";
    write_file(file, format_carer_settings(CarerSettings{}) + carers);
    const CarerSettings opened = read_settings_file(file).settings;
    CarerSettings first = opened;
    first.resume = true;
    CarerSettings second = opened;
    second.stop_button = true;
    ASSERT_EQ(save_settings_file(file, opened, first).failure, std::nullopt);
    const SettingsFileSave later = save_settings_file(file, opened, second);
    ASSERT_EQ(later.failure, std::nullopt);
    CarerSettings both = opened;
    both.resume = true;
    both.stop_button = true;
    EXPECT_EQ(later.settings, both);
    EXPECT_EQ(read_settings_file(file).settings, both);
    const std::string text = read_file(file);
    EXPECT_NE(text.find(carers), std::string::npos) << text;
}

// A centre that keeps the settings elsewhere links the file into place: the save writes where
// the link points, and the link stays.
TEST_F(SettingsFileTest, ASaveWritesThroughALinkAndKeepsIt) {
    fs::create_directories(dir.path() / "shared");
    fs::create_directories(file.parent_path());
    write_file(dir.path() / "shared" / "settings.ini", "# 센터 공용\nresume = on\n");
    fs::create_symlink(dir.path() / "shared" / "settings.ini", file);
    CarerSettings opened;
    opened.resume = true;
    CarerSettings chosen = changed();
    chosen.resume = true;
    ASSERT_EQ(save_settings_file(file, opened, chosen).failure, std::nullopt);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(read_settings_file(dir.path() / "shared" / "settings.ini").settings, chosen);
    EXPECT_NE(read_file(file).find("# 센터 공용\n"), std::string::npos);
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndLeavesWhatWasThere) {
    // A file where the folder should be, and a folder where the file should be: both fail for
    // every user, root too.
    const fs::path blocked = dir.path() / "blocked" / "settings.ini";
    write_file(dir.path() / "blocked", "not a folder");
    const auto reason = save_settings_file(blocked, CarerSettings{}, changed()).failure;
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    EXPECT_EQ(read_file(dir.path() / "blocked"), "not a folder");

    fs::create_directories(file);
    EXPECT_EQ(save_settings_file(file, CarerSettings{}, changed()).failure, "보통 파일이 아닙니다");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(sorted(names_in(file.parent_path())), SAVED_NAMES);

    // What cannot be read whole is not written over: the carer's file would be lost.
    fs::remove_all(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(save_settings_file(file, CarerSettings{}, changed()).failure, "보통 파일이 아닙니다");
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
    fs::remove(file);
    const std::string huge = "# " + std::string(100000, '#') + "\n";
    write_file(file, huge);
    EXPECT_EQ(save_settings_file(file, CarerSettings{}, changed()).failure,
              "설정 파일이라기에는 너무 큽니다");
    EXPECT_EQ(read_file(file), huge);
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
    ASSERT_EQ(save_settings_file(saved, CarerSettings{}, changed()).failure, std::nullopt);
    const std::string before = read_file(saved);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 16 && filler; ++i) filler << block;
    }
    EXPECT_EQ(save_settings_file(saved, changed(), CarerSettings{}).failure,
              "디스크에 남은 공간이 모자랍니다");
    EXPECT_EQ(read_file(saved), before);
    EXPECT_EQ(sorted(names_in(disk)),
              (std::vector<std::string>{"filler", "settings.ini", "settings.ini.lock"}));
    ::umount(disk.c_str());
}

}  // namespace
}  // namespace family
