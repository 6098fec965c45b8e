// The players file on disk: read without changing it, and changed in the record's turn on what
// it holds, with a copy of a file not understood kept beside it first.
#include "family/players/players_store.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <utility>

#include "family/logging/session_logger.h"
#include "platform/atomic_file.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

// A players file of fifty rows is a few kilobytes; anything this large was never one, and
// reading it whole would only hold up the start.
constexpr std::size_t LARGEST_FILE = 1024 * 1024;
// Kept copies are only read for the ids in them; one kept by an older version may be larger.
constexpr std::size_t LARGEST_COPY = 16 * 1024 * 1024;
constexpr std::string_view KEPT_SUFFIX = ".damaged-";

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

// Why the file's text cannot be had, for the carer (one sentence, no full stop) and for stderr.
std::pair<std::string, std::string> unreadable(const platform::RecordText& text) {
    const std::string file(PLAYERS_FILE_NAME);
    switch (text.outcome) {
        case platform::RecordRead::NotAFile:
            return {"목록 파일(" + file + ") 자리에 보통 파일이 아닌 것이 있습니다",
                    "is not a regular file"};
        case platform::RecordRead::TooLarge:
            return {"목록 파일(" + file + ")이 목록으로 보기에는 너무 큽니다",
                    "is larger than a players file can be"};
        default:
            return {"목록 파일(" + file + ")을 읽지 못했습니다 (" + text.reason + ")",
                    "could not be read: " + text.reason};
    }
}

bool can_read(const platform::RecordText& text) {
    return text.outcome == platform::RecordRead::Read ||
           text.outcome == platform::RecordRead::Absent;
}

// Writes `bytes` under a name beside the players file that nothing has yet:
// players.csv.damaged-<stamp>, then with -2, -3... The new name, or why it could not be written.
std::optional<std::filesystem::path> keep_copy(const std::filesystem::path& log_dir,
                                               const std::string& bytes, std::string& why_not) {
    const std::string base =
        std::string(PLAYERS_FILE_NAME) + std::string(KEPT_SUFFIX) + stamp_now();
    for (int number = 1; number < 1000; ++number) {
        const std::string name = number == 1 ? base : base + "-" + std::to_string(number);
        const std::filesystem::path copy = log_dir / platform::path_from_utf8(name);
        std::error_code error;
        // Only ever a new name: the file is written by a rename, which would replace one.
        if (std::filesystem::symlink_status(copy, error).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        const platform::WriteFailure failure = platform::replace_file(copy, bytes);
        if (failure == platform::WriteFailure::None) return copy;
        why_not = std::string(platform::write_failure_reason(failure));
        return std::nullopt;
    }
    why_not = "남겨 둘 이름이 모두 쓰이고 있습니다";
    return std::nullopt;
}

// Every id a new player must not take: the folders, the file's own text (rows not understood
// too) and the copies kept of earlier files.
std::vector<std::string> taken_ids(const std::filesystem::path& log_dir, std::string_view text,
                                   const std::vector<std::string>& known) {
    std::vector<std::string> taken = player_folders_in(log_dir);
    taken.insert(taken.end(), known.begin(), known.end());
    const std::vector<std::string> in_text = ids_in_text(text);
    taken.insert(taken.end(), in_text.begin(), in_text.end());
    const std::string kept_prefix = std::string(PLAYERS_FILE_NAME) + std::string(KEPT_SUFFIX);
    std::error_code error;
    std::filesystem::directory_iterator entries(log_dir, error);
    if (error) return taken;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (platform::utf8_of(entry.path().filename()).rfind(kept_prefix, 0) != 0) continue;
        const platform::RecordText copy = platform::read_record_file(entry.path(), LARGEST_COPY);
        const std::vector<std::string> in_copy = ids_in_text(copy.bytes);
        taken.insert(taken.end(), in_copy.begin(), in_copy.end());
    }
    return taken;
}

// The change made on the file as `now` holds it, in the record's turn: the bytes to write, or
// none. `outcome` says what came of it, but for the writing itself.
std::optional<std::string> changed_text(const std::filesystem::path& log_dir,
                                        const platform::RecordText& now,
                                        const std::function<ListOutcome(PlayersList&)>& edit,
                                        const std::vector<std::string>& known,
                                        PlayersChangeOutcome& outcome) {
    const std::filesystem::path file = players_file(log_dir);
    if (!can_read(now)) {
        const auto [carer, line] = unreadable(now);
        outcome.result = PlayersChangeOutcome::Result::FAILED;
        outcome.message = carer;
        outcome.warnings.push_back(named(file) + " " + line + "; it was left as it is");
        return std::nullopt;
    }
    const PlayersReading reading = parse_players_file(now.bytes);
    PlayersList list(reading.players, log_dir, taken_ids(log_dir, now.bytes, known));
    outcome.on_file = reading.players;
    const ListOutcome done = edit(list);
    outcome.message = done.message;
    if (!done.changed) {
        outcome.result = PlayersChangeOutcome::Result::REFUSED;
        return std::nullopt;
    }
    if (reading.damaged) {
        std::string why_not;
        outcome.kept_copy = keep_copy(log_dir, now.bytes, why_not);
        if (!outcome.kept_copy) {
            outcome.result = PlayersChangeOutcome::Result::FAILED;
            outcome.message =
                "알아볼 수 없는 줄이 있는 목록 파일을 따로 남겨 두지 못했습니다 (" + why_not + ")";
            outcome.warnings.push_back(
                named(file) + " holds rows not understood and could not be copied aside (" +
                why_not + "); it was left as it is");
            return std::nullopt;
        }
        const std::string kept = platform::utf8_of(outcome.kept_copy->filename());
        outcome.notice = "목록 파일에 알아볼 수 없는 줄이 있어, 원래 파일을 " + kept +
                         "에 그대로 남겨 두었습니다.";
        outcome.warnings.push_back(named(file) + " held rows not understood; it is kept as " +
                                   platform::utf8_of(*outcome.kept_copy) +
                                   " and the rows understood were written with the change");
    }
    outcome.result = PlayersChangeOutcome::Result::CHANGED;
    outcome.on_file = list.all();
    return format_players_file(list.all());
}

PlayersChangeOutcome change_on_file(const std::filesystem::path& log_dir,
                                    const std::function<ListOutcome(PlayersList&)>& edit,
                                    const std::vector<std::string>& known = {}) {
    PlayersChangeOutcome outcome;
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    const std::filesystem::path file = players_file(log_dir);
    const platform::WriteFailure failure =
        platform::update_record_file(file, LARGEST_FILE, [&](const platform::RecordText& now) {
            return changed_text(log_dir, now, edit, known, outcome);
        });
    if (failure != platform::WriteFailure::None) {
        const std::string reason(platform::write_failure_reason(failure));
        outcome.result = PlayersChangeOutcome::Result::FAILED;
        outcome.message = reason;
        outcome.warnings.push_back(named(file) + " could not be written (" + reason + ")");
        // The file holds what it held before the change.
        const platform::RecordText now = platform::read_record_file(file, LARGEST_FILE);
        if (can_read(now)) {
            outcome.on_file = parse_players_file(now.bytes).players;
        } else {
            outcome.on_file.reset();
        }
    }
    return outcome;
}

}  // namespace

PlayersLoad load_players(const std::filesystem::path& log_dir) {
    PlayersLoad load;
    const std::filesystem::path file = players_file(log_dir);
    const platform::RecordText text = platform::read_record_file(file, LARGEST_FILE);
    if (text.outcome == platform::RecordRead::Absent) return load;
    if (!can_read(text)) {
        const auto [carer, line] = unreadable(text);
        load.warnings.push_back(named(file) + " " + line + "; no players are offered");
        load.notice = carer + ". 그대로 두고 목록은 바꾸지 않습니다.";
        return load;
    }
    PlayersReading reading = parse_players_file(text.bytes);
    load.players = std::move(reading.players);
    for (std::string& warning : reading.warnings) {
        load.warnings.push_back(platform::utf8_of(file) + ": " + std::move(warning));
    }
    if (reading.damaged) {
        load.warnings.push_back(named(file) +
                                " was not understood whole; the rows understood are used, and "
                                "the file is copied aside before the list is next changed");
        load.notice =
            "목록 파일에 알아볼 수 없는 줄이 있어, 알아본 분들만 보여 드립니다. 목록을 바꾸시면 "
            "원래 파일은 따로 남겨 둡니다.";
    }
    return load;
}

PlayersChangeOutcome change_players(const std::filesystem::path& log_dir,
                                    const PlayersChange& change,
                                    const std::vector<std::string>& known) {
    PlayersChangeOutcome outcome = change_on_file(
        log_dir, [&](PlayersList& list) { return list.apply(change); }, known);
    outcome.id = change.id;
    if (change.kind == PlayersChange::Kind::ADD &&
        outcome.result == PlayersChangeOutcome::Result::CHANGED) {
        outcome.id = outcome.on_file->back().id;
    }
    return outcome;
}

std::optional<std::string> players_text_after(const std::filesystem::path& log_dir,
                                              const platform::RecordText& now,
                                              const PlayersChange& change,
                                              PlayersChangeOutcome& outcome) {
    return changed_text(
        log_dir, now, [&](PlayersList& list) { return list.apply(change); }, {}, outcome);
}

std::optional<std::string> save_players(const std::filesystem::path& log_dir,
                                        const std::vector<Player>& players) {
    const PlayersChangeOutcome outcome = change_on_file(log_dir, [&](PlayersList& list) {
        list = PlayersList(players, log_dir);
        return ListOutcome{true, ""};
    });
    if (outcome.result == PlayersChangeOutcome::Result::CHANGED) return std::nullopt;
    return outcome.message;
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
