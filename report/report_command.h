// The karubin-report command: arguments, reading the log, writing the page, and the Korean
// messages and exit codes a caregiver (or a script) sees.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "report/local_date_time.h"
#include "report/report_identity.h"

namespace karubin::report {

// Exit codes of the command.
inline constexpr int REPORT_WRITTEN = 0;
inline constexpr int REPORT_BAD_INPUT = 1;  // no file, empty, header only, no readable session
inline constexpr int REPORT_USAGE = 2;      // unknown option, missing value, the page over a record
inline constexpr int REPORT_WRITE_FAILED = 3;  // the old page, if any, is left as it was
// --open: the page was written but the browser could not be started; a launcher that closes its
// window on success keeps it open then.
inline constexpr int REPORT_NOT_OPENED = 4;

struct CommandEnvironment {
    ReportIdentity identity;
    std::filesystem::path default_log_file;  // the game's own log
    std::filesystem::path working_dir;       // where the page goes without -o
    LocalDateTime now;                       // rows starting later are not counted
    std::filesystem::path documents_dir;     // where --open writes the page without -o
    // Opens the written page in the default browser (--open); false when it could not.
    std::function<bool(const std::filesystem::path&)> open_page;
    // Records of the game's outside its log folder (the device's settings file), which the page
    // must never be written over.
    std::vector<std::filesystem::path> kept_files = {};
};

// The name of the page written without -o: the log's stem + "_report.html".
std::filesystem::path default_report_name(const std::filesystem::path& log_file);
// The centre overview's page: the log's stem + "_overview.html".
std::filesystem::path default_overview_name(const std::filesystem::path& log_file);
// One player's page: the log's stem + "_" + the player's id + "_report.html".
std::filesystem::path default_player_report_name(const std::filesystem::path& log_file,
                                                 const std::string& id);

// args excludes the program name. On success prints the page's absolute path on `out`;
// problems go to `err` in Korean.
int run_report_command(const std::vector<std::string>& args, const CommandEnvironment& env,
                       std::ostream& out, std::ostream& err);

}  // namespace karubin::report
