// The players file on disk: reading it at start, keeping a damaged one aside, and writing the
// list whole in one step.
#include "family/players/players_store.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "family/logging/session_logger.h"
#include "platform/atomic_file.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

// A players file of fifty rows is a few kilobytes; anything this large was never one, and
// reading it whole would only hold up the start.
constexpr std::uintmax_t LARGEST_FILE = 1024 * 1024;

std::filesystem::path players_file(const std::filesystem::path& log_dir) {
    return log_dir / std::string(PLAYERS_FILE_NAME);
}

std::string named(const std::filesystem::path& file) {
    return "players file " + platform::utf8_of(file);
}

// "20261217-203512" for now, local time; empty when the clock cannot be read.
std::string stamp_now() {
    std::string stamp = log_date_time(SessionLogger::Clock::now());
    stamp.erase(
        std::remove_if(stamp.begin(), stamp.end(), [](char c) { return c == '-' || c == ':'; }),
        stamp.end());
    std::replace(stamp.begin(), stamp.end(), 'T', '-');
    return stamp;
}

// Renames `file` to a name beside it that nothing has yet: players.csv.damaged-<stamp>, then
// with -2, -3... The new name, or nothing when it could not be renamed.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& file,
                                                std::string& why_not) {
    const std::string base = platform::utf8_of(file.filename()) + ".damaged-" + stamp_now();
    for (int number = 1; number < 1000; ++number) {
        const std::string name = number == 1 ? base : base + "-" + std::to_string(number);
        const std::filesystem::path aside = file.parent_path() / platform::path_from_utf8(name);
        std::error_code error;
        // A rename would replace an existing file silently on POSIX systems.
        if (std::filesystem::symlink_status(aside, error).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(file, aside, error);
        if (!error) return aside;
        why_not = error.message();
        return std::nullopt;
    }
    why_not = "every name beside it is taken";
    return std::nullopt;
}

enum class FileRead { ABSENT, READ, FAILED };

// The file's bytes; a warning when it is there but cannot be read as a players file.
FileRead read_whole(const std::filesystem::path& file, std::string& text,
                    std::vector<std::string>& warnings) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return FileRead::ABSENT;
    if (error) {
        warnings.push_back(named(file) + " could not be looked at: " + error.message());
        return FileRead::FAILED;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        warnings.push_back(named(file) + " is not a regular file; no players are offered");
        return FileRead::FAILED;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > LARGEST_FILE) {
        // Too large to be one: treated as damaged text, so it is kept aside.
        text.assign(1, '\x01');
        return FileRead::READ;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        warnings.push_back(named(file) + " could not be opened; no players are offered");
        return FileRead::FAILED;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        warnings.push_back(named(file) + " could not be read; no players are offered");
        return FileRead::FAILED;
    }
    return FileRead::READ;
}

}  // namespace

PlayersLoad load_players(const std::filesystem::path& log_dir) {
    PlayersLoad load;
    const std::filesystem::path file = players_file(log_dir);
    std::string text;
    if (read_whole(file, text, load.warnings) != FileRead::READ) return load;
    PlayersReading reading = parse_players_file(text);
    load.players = std::move(reading.players);
    for (std::string& warning : reading.warnings) {
        load.warnings.push_back(platform::utf8_of(file) + ": " + std::move(warning));
    }
    if (!reading.damaged) return load;
    std::string why_not;
    load.kept_aside = keep_aside(file, why_not);
    if (load.kept_aside) {
        load.warnings.push_back(named(file) + " was not understood whole; it is kept as " +
                                platform::utf8_of(*load.kept_aside));
    } else {
        load.warnings.push_back(named(file) +
                                " was not understood whole and could not be kept "
                                "aside (" +
                                why_not + ")");
    }
    return load;
}

std::optional<std::string> save_players(const std::filesystem::path& log_dir,
                                        const std::vector<Player>& players) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system) {
        return std::string(platform::write_failure_reason(platform::WriteFailure::NoPermission));
    }
    const std::filesystem::path file = players_file(log_dir);
    // A file changed by hand since it was read, and not understood now, is kept before the list
    // replaces it; one that cannot be kept is not written over.
    std::string text;
    std::vector<std::string> ignored;
    if (read_whole(file, text, ignored) == FileRead::READ && parse_players_file(text).damaged) {
        std::string why_not;
        if (!keep_aside(file, why_not)) return why_not;
    }
    const platform::WriteFailure failure =
        platform::replace_file(file, format_players_file(players));
    if (failure == platform::WriteFailure::None) return std::nullopt;
    return std::string(platform::write_failure_reason(failure));
}

std::vector<std::string> player_folders_in(const std::filesystem::path& log_dir) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(log_dir, error);
    if (error) return names;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code kind_error;
        if (!entry.is_directory(kind_error)) continue;
        std::string name = platform::utf8_of(entry.path().filename());
        if (is_player_id(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path player_settings_file(const std::filesystem::path& log_dir,
                                           const Player& player) {
    return player_log_dir(log_dir, player) / "settings.ini";
}

}  // namespace family
