// Where the records go, said at start when that is inside the system's temporary folder, which
// the system empties by itself: with HOME and XDG_DATA_HOME unset the data folder falls there.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/logging/session_logger.h"
#include "platform/install_layout.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScopedVariable;

TEST(LogLocationTest, RecordsInsideTheTemporaryFolderAreSaidOnOneLine) {
    test_support::TempDir scratch;
    const fs::path temporary = scratch.path() / "tmp";
    fs::create_directories(temporary);
    const ScopedVariable tmpdir("TMPDIR", temporary.c_str());
    const fs::path inside = temporary / "karubin" / "session_logs";
    const fs::path settings = temporary / "karubin";
    struct Case {
        const char* what;
        std::vector<fs::path> folders;
        std::vector<fs::path> named;
    };
    const std::vector<Case> cases{
        {"records inside", {inside, scratch.path() / "config"}, {inside}},
        {"records and settings inside", {inside, settings}, {inside, settings}},
        {"the temporary folder itself", {temporary}, {temporary}},
        {"inside by way of a dot-dot",
         {scratch.path() / "x" / ".." / "tmp" / "a"},
         {scratch.path() / "x" / ".." / "tmp" / "a"}},
        {"beside it, with a name that begins the same", {scratch.path() / "tmp2" / "karubin"}, {}},
        {"elsewhere", {scratch.path() / "data" / "karubin"}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> line = family::temporary_folder_warning(c.folders);
        ASSERT_EQ(line.has_value(), !c.named.empty());
        if (!line) continue;
        EXPECT_EQ(line->find('\n'), std::string::npos) << *line;
        for (const fs::path& folder : c.named) {
            EXPECT_NE(line->find(folder.string()), std::string::npos) << *line;
        }
        EXPECT_NE(line->find("임시 폴더"), std::string::npos) << *line;
    }
}

TEST(LogLocationTest, WithoutHomeTheDataFolderFallsInsideTheTemporaryFolderAndIsSaid) {
    test_support::TempDir temporary;
    const ScopedVariable tmpdir("TMPDIR", temporary.path().c_str());
    const ScopedVariable home("HOME", nullptr);
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    const fs::path records = platform::user_data_dir("karubin") / "session_logs";
    const std::optional<std::string> line = family::temporary_folder_warning({records});
    ASSERT_TRUE(line.has_value()) << records;
    EXPECT_NE(line->find(records.string()), std::string::npos) << *line;
    // With a home, nothing is said.
    const ScopedVariable with_home("HOME", "/home/kim");
    EXPECT_EQ(family::temporary_folder_warning({platform::user_data_dir("karubin")}), std::nullopt);
}

}  // namespace
