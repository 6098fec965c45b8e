// How long karubin-report takes and how much memory it holds for a long history: logs of
// 100,000 and 2,160,000 sessions (the latter about 200 MB) read from disk, summarised and
// written as the HTML page, through the same command the program runs.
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

}  // namespace

BENCHMARK_MAIN();
