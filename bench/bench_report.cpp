// How long karubin-report takes and how much memory it holds for a long history: logs of
// 100,000 and 2,160,000 sessions (the latter about 200 MB) read from disk, summarised and
// written as the HTML page, through the same command the program runs; and 100,000 sessions
// with their 10,000,000 answers, generated as they are read.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/local_date_time.h"
#include "report/log_report.h"
#include "report/report_command.h"

namespace {

// A session every half hour from 1900 on (2,160,000 of them end in 2023), with durations and
// answers that vary, and a few stopped sessions.
std::filesystem::path write_long_log(const std::filesystem::path& folder, int sessions) {
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / ("long_sessions_" + std::to_string(sessions) + ".csv");
    std::ofstream out(file, std::ios::binary);
    out << "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
           "correct_actions,wrong_actions,hints_used,restarts,score\r\n";
    constexpr int SLOTS_PER_DAY = 48;
    long first_day = karubin::report::days_since_epoch({1900, 1, 1});
    char row[256];
    for (int i = 0; i < sessions; ++i) {
        auto date = karubin::report::date_from_days(first_day + i / SLOTS_PER_DAY);
        int start = (i % SLOTS_PER_DAY) * 1800;
        int duration = 600 + (i * 37) % 1200;
        int end = start + duration;
        int correct = 40 + (i * 13) % 60;
        int wrong = 100 - correct;
        bool stopped = i % 9 == 0;
        std::snprintf(row, sizeof row,
                      "sorvel_58_proverb_meaning,%s,%04d-%02d-%02dT%02d:%02d:00,"
                      "%04d-%02d-%02dT%02d:%02d:%02d,%d,ko,0,%d,%d,0,0,%d\r\n",
                      stopped ? "stopped" : "completed", date.year, date.month, date.day,
                      start / 3600, start % 3600 / 60, date.year, date.month, date.day, end / 3600,
                      end % 3600 / 60, end % 60, duration, correct, wrong, correct);
        out << row;
    }
    return file;
}

// Each report is made in a child process, so that the child's peak resident memory is the
// report's alone (the parent's generated log never lives in memory).
void BM_Report(benchmark::State& state) {
    const int sessions = static_cast<int>(state.range(0));
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("karubin_report_bench_" + std::to_string(::getpid()));
    std::filesystem::path log = write_long_log(folder, sessions);
    karubin::report::CommandEnvironment env;
    env.default_log_file = log;
    env.working_dir = folder;
    env.now = {{2025, 6, 1}, 12, 0, 0};
    std::vector<std::string> args{log.string(), "-o", (folder / "report.html").string()};
    long peak_kib = 0;
    for (auto _ : state) {
        pid_t child = ::fork();
        if (child == 0) {
            std::ostringstream out;
            std::ostringstream err;
            int code = karubin::report::run_report_command(args, env, out, err);
            ::_exit(code);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != karubin::report::REPORT_WRITTEN) {
            state.SkipWithError("report failed");
            break;
        }
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak_kib) / 1024.0;
    state.counters["log_MB"] = static_cast<double>(std::filesystem::file_size(log)) / 1e6;
    state.SetItemsProcessed(state.iterations() * sessions);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Report)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
// About 200 MB: the memory a report needs must not grow with the file.
BENCHMARK(BM_Report)->Arg(2160000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// 100 answers a session, one every ten seconds through 20 levels of 5 questions: right seven
// times in ten, the literal reading or another option otherwise; the session rows agree.
class GeneratedLog : public karubin::report::LogSource {
public:
    explicit GeneratedLog(int sessions) : m_sessions(sessions) {}
    std::string name() const override { return "generated"; }
    std::string answer_log_name() const override { return "generated answers"; }
    void read(karubin::report::SessionLogReader& reader) override {
        generate([&](std::string_view piece) { reader.feed(piece); }, false);
    }
    karubin::report::AnswerLogReading read_answers(
        karubin::report::AnswerLogReader& reader) override {
        generate([&](std::string_view piece) { reader.feed(piece); }, true);
        return {true, {}};
    }

private:
    static constexpr int ANSWERS = 100;
    static constexpr const char* ITEMS[] = {"가는 말이 고와야 오는 말이 곱다", "가재는 게 편",
                                            "무소식이 희소식", "우물에 가 숭늉 찾는다",
                                            "개구리 올챙이 적 생각 못 한다"};

    template <typename Feed>
    void generate(Feed feed, bool answers) const {
        std::string piece;
        piece.reserve(1 << 20);
        piece += answers ? "game,player,session_started_at,answered_at,level,question,kind,item,"
                           "chosen,chosen_kind,correct,response_ms\r\n"
                         : "game,status,started_at,ended_at,duration_seconds,language,"
                           "levels_cleared,correct_actions,wrong_actions,hints_used,restarts,"
                           "score\r\n";
        constexpr int SLOTS_PER_DAY = 48;
        const long first_day = karubin::report::days_since_epoch({2010, 1, 1});
        char row[256];
        for (int i = 0; i < m_sessions; ++i) {
            const auto date = karubin::report::date_from_days(first_day + i / SLOTS_PER_DAY);
            const int start = (i % SLOTS_PER_DAY) * 1800;
            char started[32];
            std::snprintf(started, sizeof started, "%04d-%02d-%02dT%02d:%02d:00", date.year,
                          date.month, date.day, start / 3600, start % 3600 / 60);
            int correct = 0;
            for (int j = 0; j < ANSWERS; ++j) {
                const int draw = (i * 7 + j * 3) % 10;
                const bool right = draw < 7;
                const bool meaning = j % 5 != 4;
                const char* kind = right ? "correct" : meaning && draw < 9 ? "literal" : "other";
                correct += right;
                if (!answers) continue;
                const int at = start + 10 * (j + 1);
                std::snprintf(
                    row, sizeof row,
                    "sorvel_58_proverb_meaning,,%s,%04d-%02d-%02dT%02d:%02d:%02d,%d,%d,%s,"
                    "%s,%d,%s,%d,%d\r\n",
                    started, date.year, date.month, date.day, at / 3600, at % 3600 / 60, at % 60,
                    j / 5 + 1, j % 5 + 1, meaning ? "meaning" : "reverse", ITEMS[(i + j) % 5],
                    1 + (i + j) % 4, kind, right ? 1 : 0, 2000 + (i * 31 + j * 17) % 7000);
                piece += row;
            }
            if (!answers) {
                const int duration = 10 * ANSWERS + 5;
                const int end = start + duration;
                std::snprintf(
                    row, sizeof row,
                    "sorvel_58_proverb_meaning,completed,%s,%04d-%02d-%02dT%02d:%02d:%02d,"
                    "%d,ko,0,%d,%d,0,0,%d\r\n",
                    started, date.year, date.month, date.day, end / 3600, end % 3600 / 60, end % 60,
                    duration, correct, ANSWERS - correct, correct);
                piece += row;
            }
            if (piece.size() > (1 << 20) - 32 * 1024) {
                feed(piece);
                piece.clear();
            }
        }
        feed(piece);
    }

    int m_sessions;
};

// The sessions and their answers are generated while the report reads them (10 M answer rows
// would be 1.3 GB on disk), in a child process whose peak memory is the report's alone.
void BM_ReportWithAnswers(benchmark::State& state) {
    const int sessions = static_cast<int>(state.range(0));
    karubin::report::ReportIdentity identity;
    identity.game_key = "sorvel_58_proverb_meaning";
    identity.answers = {"correct", "literal",
                        "meaning", {{"meaning", "뜻"}, {"reverse", "속담"}},
                        "속담",    "글자 그대로의 풀이",
                        "",        {}};
    const karubin::report::LocalDateTime now{{2025, 6, 1}, 12, 0, 0};
    long peak_kib = 0;
    for (auto _ : state) {
        pid_t child = ::fork();
        if (child == 0) {
            GeneratedLog log(sessions);
            auto gathered = karubin::report::gather_logs({&log}, identity.game_key, identity, now);
            if (!gathered.answers || gathered.answers->answers != 100LL * sessions) ::_exit(1);
            std::string page = karubin::report::render_html_report(
                gathered.summary, {"generated", now, identity}, &*gathered.answers, 0);
            ::_exit(page.empty() ? 1 : 0);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("report failed");
            break;
        }
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak_kib) / 1024.0;
    state.SetItemsProcessed(state.iterations() * sessions * 100LL);
}
BENCHMARK(BM_ReportWithAnswers)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
