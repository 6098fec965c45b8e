// The karubin-report command behind the thin main: everything except finding the default log
// and the clock, so that its messages and exit codes can be checked on any input.
#include "report/report_command.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "family/logging/session_log_format.h"
#include "family/players/players_file.h"
#include "platform/atomic_file.h"
#include "platform/utf8_path.h"
#include "report/answer_log_reader.h"
#include "report/centre_overview.h"
#include "report/html_report.h"
#include "report/log_report.h"
#include "report/progress_summary.h"
#include "report/session_log_reader.h"

namespace karubin::report {

namespace {

struct Options {
    std::vector<std::filesystem::path> inputs;
    bool open = false;
    std::optional<std::filesystem::path> output;
    std::optional<std::string> game;
    std::optional<std::string> player;  // an id or a name on the players list
    bool help = false;
};

void print_usage(std::ostream& stream, const CommandEnvironment& env) {
    stream
        << "사용법: " << env.identity.program
        << " [-o 보고서.html] [-g 게임] [--open] [기록파일.csv 또는 폴더]...\n"
           "       "
        << env.identity.program
        << " [-o 보고서.html] [--open] [--player 번호_또는_이름] [기록 폴더]\n"
           "  게임의 세션 기록(CSV)을 읽어 한 장짜리 보고서(HTML)를 만들고 그 경로를 알려 줍니다.\n"
           "  옆에 답 기록(<게임>_answers.csv)이 있으면 답 하나하나의 모습도 넣습니다.\n"
           "  기록을 여럿 주면(여러 기기의 기록) 합쳐서 한 보고서로 만들고, 똑같은 행은 한 번만 "
           "셉니다.\n"
           "  폴더를 주면 그 안의 게임 기록 파일을 읽습니다.\n"
           "  폴더에 명단 파일(players.csv)이 있으면 모든 분을 한눈에 보는 보고서를 만듭니다.\n"
           "  기록 파일을 주지 않으면 게임의 기록 파일을 읽습니다:\n    "
        << platform::utf8_of(env.default_log_file)
        << "\n"
           "  -o, --output 파일  보고서를 쓸 곳 (기본: 현재 폴더의 <기록 파일 이름>_report.html)\n"
           "  -g, --game 게임    보고서에 넣을 게임 (기본: "
        << env.identity.game_key
        << ", 없으면 기록이 가장 많은 게임)\n"
           "  -p, --player 분    명단에 있는 한 분(번호 p0001 또는 이름)의 보고서\n"
           "  --open             보고서를 문서 폴더에 쓰고 기본 브라우저로 엽니다\n"
           "  -h, --help         이 도움말\n";
}

// Nothing when the arguments are wrong; the reason is already on `err`.
std::optional<Options> parse_arguments(const std::vector<std::string>& args,
                                       const std::string& program, std::ostream& err) {
    Options options;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!only_files && (arg == "-h" || arg == "--help")) {
            options.help = true;
        } else if (!only_files && (arg == "-o" || arg == "--output" || arg == "-g" ||
                                   arg == "--game" || arg == "-p" || arg == "--player")) {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                err << program << ": " << arg << " 뒤에 값이 필요합니다.\n";
                return std::nullopt;
            }
            if (arg == "-o" || arg == "--output") {
                options.output = platform::path_from_utf8(args[++i]);
            } else if (arg == "-p" || arg == "--player") {
                options.player = args[++i];
            } else {
                options.game = args[++i];
            }
        } else if (!only_files && arg == "--open") {
            options.open = true;
        } else if (!only_files && arg == "--") {
            only_files = true;
        } else if (!only_files && arg.size() > 1 && arg[0] == '-') {
            err << program << ": 모르는 옵션입니다: " << arg << "\n";
            return std::nullopt;
        } else {
            options.inputs.push_back(platform::path_from_utf8(arg));
        }
    }
    return options;
}

std::string rows_by_problem(const std::map<RowProblem, RowList>& skipped) {
    std::string text;
    for (const auto& [problem, rows] : skipped) {
        text += "\n  " + row_problem_text(problem) + ": " + format_row_list(rows);
    }
    return text;
}

// False, with the reason on `err`, when `path` is not a file that can be read to its end.
bool check_log_file(const std::filesystem::path& path, bool is_default, const std::string& program,
                    std::ostream& err) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        err << program << ": 기록 파일이 없습니다: " << platform::utf8_of(path) << "\n";
        if (is_default)
            err << "  게임을 한 번 하고 나면(끝까지 하거나 중간에 멈추면) 이 파일이 생깁니다.\n";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        err << program << ": 파일이 아니라 폴더입니다: " << platform::utf8_of(path) << "\n";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {  // a device or a pipe could never end
        err << program << ": 보통 파일이 아닙니다: " << platform::utf8_of(path) << "\n";
        return false;
    }
    return true;
}

// Why a file could not be opened or read to its end, in Korean.
std::string read_failure_reason(int error_number) {
    if (error_number == EACCES || error_number == EPERM) return "읽을 권한이 없습니다";
    if (error_number == ENOENT) return "파일이 없습니다";
    return "읽는 중에 문제가 생겼습니다";
}

// The log file in pieces of a mebibyte. A second reading stops where the first ended, so that a
// row the game appends in between is not read by one pass only.
class FileSource : public LogSource {
public:
    FileSource(std::filesystem::path path, std::filesystem::path answers, std::string name,
               std::string answer_name)
        : m_path(std::move(path)),
          m_answers(std::move(answers)),
          m_name(std::move(name)),
          m_answer_name(std::move(answer_name)) {}

    std::string name() const override { return m_name; }
    std::string answer_log_name() const override { return m_answer_name; }
    void read(SessionLogReader& reader) override {
        if (!read_file(m_path, m_length, reader).empty()) m_failed = true;
    }

    // A missing answer log is an older log, not a failure; one that is there but cannot be read
    // is named as the answer log, apart from the session log.
    AnswerLogReading read_answers(AnswerLogReader& reader) override {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(m_answers, error))) return {};
        const auto status = std::filesystem::status(m_answers, error);
        // A link to nothing, or something else than a file, where the answer log should be.
        if (!std::filesystem::exists(status)) return {true, read_failure_reason(ENOENT)};
        if (!std::filesystem::is_regular_file(status)) return {true, "보통 파일이 아닙니다"};
        std::optional<std::uintmax_t> length;
        return {true, read_file(m_answers, length, reader)};
    }

    bool failed() const { return m_failed; }
    const std::filesystem::path& path() const { return m_path; }
    const std::filesystem::path& answers_path() const { return m_answers; }

private:
    // Why the file could not be read to its end; empty when it was.
    template <typename Reader>
    static std::string read_file(const std::filesystem::path& path,
                                 std::optional<std::uintmax_t>& length, Reader& reader) {
        errno = 0;
        std::ifstream stream(path, std::ios::binary);
        if (!stream.is_open()) return read_failure_reason(errno);
        std::vector<char> buffer(1 << 20);
        std::uintmax_t total = 0;
        while (!length || total < *length) {
            std::uintmax_t want = buffer.size();
            if (length) want = std::min(want, *length - total);
            stream.read(buffer.data(), static_cast<std::streamsize>(want));
            const std::streamsize got = stream.gcount();
            if (got <= 0) break;
            reader.feed({buffer.data(), static_cast<std::size_t>(got)});
            total += static_cast<std::uintmax_t>(got);
        }
        if (stream.bad()) return read_failure_reason(EIO);
        if (!length) length = total;
        return {};
    }

    std::filesystem::path m_path;
    std::filesystem::path m_answers;
    std::string m_name;
    std::string m_answer_name;
    std::optional<std::uintmax_t> m_length;
    bool m_failed = false;
};

// The answer log beside a session log: "<game>_sessions.csv" becomes "<game>_answers.csv"; a log
// named otherwise looks for the game's own answer log in its folder.
std::filesystem::path answer_log_beside(const std::filesystem::path& log, const std::string& game) {
    return log.parent_path() / platform::path_from_utf8(
                                   answer_log_name_beside(platform::utf8_of(log.filename()), game));
}

// Why a file of that name is one of the game's records, or nothing: the logs of any game, the
// players file and the copies of it kept aside, the settings. Compared in any case of letters,
// and without what Windows drops from a name or reads as a stream of the file (trailing dots
// and spaces, ":name"), so that no spelling of a record's name gets through.
std::optional<std::string_view> record_name_reason(const std::filesystem::path& path) {
    std::string name = platform::utf8_of(path.filename());
    if (const std::size_t colon = name.find(':'); colon != std::string::npos) name.resize(colon);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    auto ends_with = [&](std::string_view end) {
        return name.size() >= end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (ends_with("_sessions.csv")) return "세션 기록 파일의 이름입니다";
    if (ends_with("_answers.csv")) return "답 기록 파일의 이름입니다";
    if (name == family::PLAYERS_FILE_NAME) return "명단 파일의 이름입니다";
    if (name.rfind(std::string(family::PLAYERS_FILE_NAME) + ".damaged-", 0) == 0) {
        return "따로 둔 명단 파일의 이름입니다";
    }
    if (name == "settings.ini") return "설정 파일의 이름입니다";
    return std::nullopt;
}

// The files with a record's name in `folder` and, with `players`, in its player folders.
void add_records_in(const std::filesystem::path& folder, bool players,
                    std::vector<std::filesystem::path>& records) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& entry = it->path();
        std::error_code kind_error;
        if (record_name_reason(entry)) {
            records.push_back(entry);
        } else if (players && family::is_player_id(platform::utf8_of(entry.filename())) &&
                   it->is_directory(kind_error)) {
            add_records_in(entry, false, records);
        }
    }
}

// The record files near the logs a command reads: those in each of the log `folders` and in
// their player folders. A player's folder stands for the log folder above it.
void add_record_files(const std::vector<std::filesystem::path>& folders,
                      std::vector<std::filesystem::path>& records) {
    std::vector<std::filesystem::path> scanned;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        std::filesystem::path place = std::filesystem::weakly_canonical(folder, error);
        if (error) place = folder;
        if (family::is_player_id(platform::utf8_of(place.filename()))) place = place.parent_path();
        if (place.empty() || std::find(scanned.begin(), scanned.end(), place) != scanned.end()) {
            continue;
        }
        scanned.push_back(place);
        add_records_in(place, true, records);
    }
}

// False, with one line on `err` naming the page and why, when `output` is one of `records` (the
// same file by any path: a link, `..`, another name on the disk) or has a record's name, even
// before any such file exists.
bool output_spares_records(const std::filesystem::path& output,
                           const std::vector<std::filesystem::path>& records,
                           const std::string& program, std::ostream& err) {
    std::optional<std::string> why;
    if (const auto reason = record_name_reason(output)) why = std::string(*reason);
    for (const std::filesystem::path& record : records) {
        if (why) break;
        std::error_code error;
        const bool same_file = std::filesystem::equivalent(record, output, error);
        std::error_code canonical_error;
        if (same_file || std::filesystem::weakly_canonical(record, canonical_error) == output) {
            why = "기록 파일과 같은 파일입니다: " + platform::utf8_of(record);
        }
    }
    if (!why) return true;
    err << program << ": 보고서를 기록 파일 위에 쓸 수는 없습니다 (" << *why
        << "): " << platform::utf8_of(output) << "\n";
    return false;
}

// The stderr line of an answer log whose answers are not in the page.
void say_answer_log_left_out(const std::filesystem::path& file, const std::string& reason,
                             const std::string& program, std::ostream& err) {
    err << program << ": 답 기록 파일을 읽지 못해 답 하나하나의 모습은 넣지 않았습니다 (" << reason
        << "): " << platform::utf8_of(file) << "\n";
}

bool check_log(const GatheredLog& gathered, const std::filesystem::path& path,
               const std::string& program, std::ostream& err) {
    const LogOverview& log = gathered.overview;
    const ProgressSummary& summary = gathered.summary;
    switch (log.problem) {
        case LogProblem::Empty:
            err << program << ": 기록 파일이 비어 있습니다: " << platform::utf8_of(path) << "\n";
            return false;
        case LogProblem::HeaderOnly:
            err << program << ": 기록 파일에 머리글 줄만 있고 세션 기록이 없습니다: "
                << platform::utf8_of(path) << "\n";
            return false;
        case LogProblem::MissingColumns: {
            err << program << ": 세션 기록 파일이 아닌 것 같습니다. 머리글 줄에 없는 칸:";
            for (const std::string& column : log.missing_columns) err << " " << column;
            err << "\n  파일: " << platform::utf8_of(path) << "\n";
            return false;
        }
        case LogProblem::None:
            break;
    }
    if (summary.session_count == 0 && !log.has_header) {
        err << program << ": 세션 기록 파일이 아닌 것 같습니다. "
            << "머리글 줄이 없고 읽을 수 있는 행도 없습니다.\n  파일: " << platform::utf8_of(path)
            << "\n";
        return false;
    }
    if (summary.session_count == 0) {
        err << program << ": 읽을 수 있는 세션 기록이 없습니다. 읽지 못한 행 "
            << summary.skipped_rows
            << "개 (파일의 첫 줄이 1행):" << rows_by_problem(summary.skipped)
            << "\n  파일: " << platform::utf8_of(path) << "\n";
        return false;
    }
    return true;
}

// The log folder whose players list the command is about: the one folder given, or without
// arguments the game's own log folder, when it holds a players file.
std::optional<std::filesystem::path> players_folder_of(const Options& options,
                                                       const CommandEnvironment& env) {
    std::filesystem::path folder;
    if (options.inputs.empty()) {
        folder = env.default_log_file.parent_path();
    } else if (options.inputs.size() == 1) {
        folder = options.inputs.front();
        if (folder.is_relative()) folder = env.working_dir / folder;
    } else {
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    if (!std::filesystem::exists(
            std::filesystem::symlink_status(folder / family::PLAYERS_FILE_NAME, error))) {
        return std::nullopt;
    }
    return folder;
}

// The players file read as it is (the report never changes it); nothing when it cannot be read
// at all, with the reason on `err`. What it could not understand goes to `err` line by line.
std::optional<family::PlayersReading> read_players(const std::filesystem::path& folder,
                                                   const std::string& program, std::ostream& err) {
    const std::filesystem::path file = folder / family::PLAYERS_FILE_NAME;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        err << program << ": 명단 파일이 보통 파일이 아닙니다: " << platform::utf8_of(file) << "\n";
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.is_open() || stream.bad()) {
        err << program << ": 명단 파일을 읽을 수 없습니다: " << platform::utf8_of(file) << "\n";
        return std::nullopt;
    }
    family::PlayersReading reading = family::parse_players_file(text);
    if (reading.damaged) {
        err << program << ": 명단 파일에 알아볼 수 없는 부분이 있어, 알아본 분만 이름으로 "
            << "넣었습니다 (파일은 그대로 두었습니다): " << platform::utf8_of(file) << "\n";
    }
    for (const std::string& warning : reading.warnings) err << "  " << warning << "\n";
    return reading;
}

std::string players_list_text(const std::vector<family::Player>& players) {
    std::string text;
    for (const family::Player& player : players) {
        if (!text.empty()) text += ", ";
        text += player.name + "(" + player.id + (player.removed ? ", 명단에서 뺀 분" : "") + ")";
    }
    return text.empty() ? "명단에 아무도 없습니다" : text;
}

// The player `wanted` names: an id on the list, then a name on it, then an id with a folder of
// records. Nothing when there is no such player or the name is not one person's; the reason is
// on `err`.
std::optional<family::Player> choose_player(const std::string& wanted,
                                            const std::vector<family::Player>& players,
                                            const std::filesystem::path& folder,
                                            const std::string& program, std::ostream& err) {
    for (const family::Player& player : players) {
        if (player.id == wanted) return player;
    }
    std::vector<family::Player> named;
    for (const family::Player& player : players) {
        // Typed another way (a syllable as its letters, a mark unseen), still the same name.
        if (family::same_player_name(player.name, wanted)) named.push_back(player);
    }
    if (named.size() == 1) return named.front();
    if (named.size() > 1) {
        err << program
            << ": 이름이 같은 분이 여럿입니다. 번호로 골라 주세요: " << players_list_text(named)
            << "\n";
        return std::nullopt;
    }
    std::error_code error;
    if (family::is_player_id(wanted) &&
        std::filesystem::is_directory(folder / platform::path_from_utf8(wanted), error)) {
        return family::Player{wanted, wanted, false};
    }
    err << program << ": 명단에 없는 분입니다: " << wanted
        << "\n  명단: " << players_list_text(players) << "\n";
    return std::nullopt;
}

// Writes the page in one step; false, with the reason on `err`, when it could not.
bool write_page(const std::filesystem::path& output, const std::string& page,
                const std::string& program, std::ostream& err) {
    if (const platform::WriteFailure failure = platform::replace_file(output, page);
        failure != platform::WriteFailure::None) {
        err << program << ": 보고서를 쓸 수 없습니다 (" << platform::write_failure_reason(failure)
            << "): " << platform::utf8_of(output) << "\n";
        return false;
    }
    return true;
}

// Names the written page on `out` and, with --open, hands it to the browser.
int page_written(const std::filesystem::path& output, bool open, const CommandEnvironment& env,
                 std::ostream& out, std::ostream& err) {
    out << platform::utf8_of(output) << "\n";
    if (open && env.open_page && !env.open_page(output)) {
        err << env.identity.program
            << ": 보고서를 브라우저로 열지 못했습니다. 위의 파일을 직접 열어 주세요.\n";
        return REPORT_NOT_OPENED;
    }
    return REPORT_WRITTEN;
}

std::filesystem::path output_path(const Options& options, const CommandEnvironment& env,
                                  const std::filesystem::path& default_name) {
    std::filesystem::path output;
    if (options.output) {
        output = *options.output;
    } else if (options.open) {
        output = env.documents_dir / default_name;
    } else {
        output = default_name;
    }
    if (output.is_relative()) output = env.working_dir / output;
    return std::filesystem::weakly_canonical(output);
}

// The centre overview of a log folder with a players list: a row per player, read from each
// player's folder, and the folder's own logs (from before the list) as a row of their own.
int run_overview(const Options& options, const CommandEnvironment& env,
                 const std::filesystem::path& folder, const family::PlayersReading& reading,
                 const std::string& game, std::ostream& out, std::ostream& err) {
    const std::string& program = env.identity.program;
    const std::filesystem::path log_name =
        platform::path_from_utf8(family::session_log_file_name(game));
    const std::filesystem::path root_log = folder / log_name;
    std::error_code error;
    std::vector<std::string> folders;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind_error;
        const std::string name = platform::utf8_of(it->path().filename());
        if (family::is_player_id(name) && it->is_directory(kind_error)) folders.push_back(name);
    }
    const bool before_list =
        std::filesystem::exists(std::filesystem::symlink_status(root_log, error));

    const std::filesystem::path output = output_path(options, env, default_overview_name(root_log));
    std::vector<std::filesystem::path> records = env.kept_files;
    records.insert(records.end(), {root_log, answer_log_beside(root_log, game),
                                   folder / family::PLAYERS_FILE_NAME});
    add_record_files({folder, env.default_log_file.parent_path()}, records);
    if (!output_spares_records(output, records, program, err)) return REPORT_USAGE;

    CentreOverview overview;
    overview.this_monday = week_start(env.now.date);
    overview.players_file_damaged = reading.damaged;
    overview.players_file_warnings = reading.warnings;
    for (const OverviewEntry& entry : overview_entries(reading.players, folders, before_list)) {
        const std::filesystem::path log =
            entry.kind == OverviewRowKind::BeforeList
                ? root_log
                : folder / platform::path_from_utf8(entry.id) / log_name;
        std::error_code status_error;
        const auto status = std::filesystem::status(log, status_error);
        PlayerOverview row;
        if (!std::filesystem::exists(status)) {
            row = gather_player_overview(entry, nullptr, game, env.identity, env.now);
        } else {
            const std::filesystem::path answers = answer_log_beside(log, game);
            FileSource source(log, answers, platform::utf8_of(log), platform::utf8_of(answers));
            const bool regular = std::filesystem::is_regular_file(status);
            if (regular) row = gather_player_overview(entry, &source, game, env.identity, env.now);
            if (!regular || source.failed()) {
                row = PlayerOverview{};
                row.entry = entry;
                row.problem = "기록 파일을 읽을 수 없습니다.";
                err << program << ": 기록 파일을 읽을 수 없습니다: " << platform::utf8_of(log)
                    << "\n";
            } else if (!row.problem_reason.empty()) {
                err << program << ": 세션 기록 파일이 아닌 것 같아 읽지 않았습니다 ("
                    << row.problem_reason << "): " << platform::utf8_of(log) << "\n";
            }
            if (!row.answer_log_problem.empty()) {
                say_answer_log_left_out(answers, row.answer_log_problem, program, err);
            }
        }
        if (row.unread_rows > 0) {
            err << program << ": 읽지 못한 행 " << row.unread_rows
                << "개는 넣지 않았습니다: " << platform::utf8_of(log) << "\n";
        }
        overview.rows.push_back(std::move(row));
    }

    const std::string page = render_centre_overview(
        overview, {platform::utf8_of(folder.filename()), env.now, env.identity});
    if (!write_page(output, page, program, err)) return REPORT_WRITE_FAILED;
    return page_written(output, options.open, env, out, err);
}
}  // namespace

std::filesystem::path default_report_name(const std::filesystem::path& log_file) {
    std::filesystem::path name = log_file.stem();
    name += "_report.html";
    return name;
}

std::filesystem::path default_overview_name(const std::filesystem::path& log_file) {
    std::filesystem::path name = log_file.stem();
    name += "_overview.html";
    return name;
}

std::filesystem::path default_player_report_name(const std::filesystem::path& log_file,
                                                 const std::string& id) {
    std::filesystem::path name = log_file.stem();
    name += "_" + id + "_report.html";
    return name;
}

int run_report_command(const std::vector<std::string>& args, const CommandEnvironment& env,
                       std::ostream& out, std::ostream& err) {
    const std::string& program = env.identity.program;
    auto options = parse_arguments(args, program, err);
    if (!options) {
        print_usage(err, env);
        return REPORT_USAGE;
    }
    if (options->help) {
        print_usage(out, env);
        return REPORT_WRITTEN;
    }

    const std::string game = options->game ? *options->game : env.identity.game_key;
    std::vector<std::filesystem::path> inputs = options->inputs;
    // A log folder with a players list: the centre overview, or one player's report.
    const std::optional<std::filesystem::path> players_folder = players_folder_of(*options, env);
    std::optional<family::Player> player;
    if (options->player && !players_folder) {
        err << program << ": --player 는 명단 파일(" << family::PLAYERS_FILE_NAME
            << ")이 있는 기록 폴더 하나와 함께 씁니다.\n";
        return options->inputs.size() > 1 ? REPORT_USAGE : REPORT_BAD_INPUT;
    }
    if (players_folder) {
        const std::optional<family::PlayersReading> reading =
            read_players(*players_folder, program, err);
        if (!reading) return REPORT_BAD_INPUT;
        if (!options->player) {
            return run_overview(*options, env, *players_folder, *reading, game, out, err);
        }
        player = choose_player(*options->player, reading->players, *players_folder, program, err);
        if (!player) return REPORT_USAGE;
        inputs = {*players_folder / platform::path_from_utf8(player->id) /
                  platform::path_from_utf8(family::session_log_file_name(game))};
    }
    if (inputs.empty()) inputs.push_back(env.default_log_file);
    for (std::filesystem::path& input : inputs) {
        if (input.is_relative()) input = env.working_dir / input;
        // A folder stands for the game's log in it, as a copy of a device's log folder holds.
        std::error_code error;
        if (std::filesystem::is_directory(input, error)) {
            input /= platform::path_from_utf8(family::session_log_file_name(game));
        }
    }
    const std::filesystem::path output =
        output_path(*options, env,
                    player ? default_player_report_name(inputs.front(), player->id)
                           : default_report_name(inputs.front()));

    std::vector<std::filesystem::path> records = env.kept_files;
    std::vector<std::filesystem::path> folders = {env.default_log_file.parent_path()};
    for (const std::filesystem::path& input : inputs) {
        records.push_back(input);
        records.push_back(answer_log_beside(input, game));
        folders.push_back(input.parent_path());
    }
    add_record_files(folders, records);
    if (!output_spares_records(output, records, program, err)) return REPORT_USAGE;
    for (const std::filesystem::path& input : inputs) {
        if (!check_log_file(input, options->inputs.empty(), program, err)) return REPORT_BAD_INPUT;
    }

    // Logs gathered from several devices usually share a file name: they are then named by path.
    std::vector<std::unique_ptr<FileSource>> files;
    std::vector<LogSource*> sources;
    for (const std::filesystem::path& input : inputs) {
        const bool same_name =
            std::count_if(inputs.begin(), inputs.end(), [&](const std::filesystem::path& other) {
                return other.filename() == input.filename();
            }) > 1;
        const std::filesystem::path answers = answer_log_beside(input, game);
        files.push_back(std::make_unique<FileSource>(
            input, answers, platform::utf8_of(same_name ? input : input.filename()),
            platform::utf8_of(same_name ? answers : answers.filename())));
        sources.push_back(files.back().get());
    }
    GatheredLog gathered = gather_logs(sources, game, env.identity, env.now);
    for (const auto& file : files) {
        if (file->failed()) {
            err << program << ": 기록 파일을 읽을 수 없습니다: " << platform::utf8_of(file->path())
                << "\n";
            return REPORT_BAD_INPUT;
        }
    }
    for (const std::string& name : gathered.unusable_logs) {
        err << program << ": 세션 기록이 없거나 세션 기록 파일이 아니어서 넣지 않았습니다: " << name
            << "\n";
    }
    for (const LeftOutLog& log : gathered.left_out) {
        if (log.kind == LeftOutLog::Kind::Sessions) {
            err << program << ": 세션 기록 파일이 아닌 것 같아 넣지 않았습니다 (" << log.reason
                << "): " << platform::utf8_of(files[log.source]->path()) << "\n";
        } else {
            say_answer_log_left_out(files[log.source]->answers_path(), log.reason, program, err);
        }
    }
    const std::filesystem::path& input = inputs.front();
    if (inputs.size() > 1 && gathered.overview.problem != LogProblem::None) {
        err << program << ": 준 기록 가운데 읽을 수 있는 세션 기록이 없습니다.\n";
        return REPORT_BAD_INPUT;
    }
    if (!check_log(gathered, input, program, err)) return REPORT_BAD_INPUT;

    const ProgressSummary& summary = gathered.summary;
    if (options->game && summary.game != *options->game) {
        err << program << ": 이 파일에는 '" << *options->game << "' 게임의 기록이 없습니다.\n"
            << "  파일: " << platform::utf8_of(input) << "\n";
        return REPORT_BAD_INPUT;
    }

    std::string source_name = platform::utf8_of(input.filename());
    for (std::size_t i = 1; i < files.size(); ++i) source_name += ", " + files[i]->name();
    std::string page = render_html_report(
        summary, {source_name, env.now, env.identity, player ? player->name : std::string()},
        gathered.answers ? &*gathered.answers : nullptr, gathered.logs_without_answers,
        gathered.left_out);
    if (!write_page(output, page, program, err)) return REPORT_WRITE_FAILED;

    if (summary.skipped_rows > 0) {
        err << program << ": 읽지 못한 행 " << summary.skipped_rows
            << "개는 넣지 않고 보고서 아래쪽에 적었습니다." << rows_by_problem(summary.skipped)
            << "\n";
    }
    if (!summary.other_games.empty()) {
        long long rows = 0;
        for (const OtherGame& other : summary.other_games) rows += other.rows.count;
        err << program << ": 다른 게임의 기록 " << rows
            << "행은 넣지 않았습니다 (-g 로 다른 게임을 고를 수 있습니다).\n";
    }
    return page_written(output, options->open, env, out, err);
}

}  // namespace karubin::report
