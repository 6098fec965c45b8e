// How long karubin-report takes for a long history: a 100,000-session log read from disk,
// summarised and written as the HTML page, through the same command the program runs.
#include <benchmark/benchmark.h>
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

constexpr int SESSIONS = 100000;

// Four sessions a day, with durations and answers that vary, and a few stopped sessions.
std::filesystem::path write_long_log(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / "long_sessions.csv";
    std::ofstream out(file, std::ios::binary);
    out << "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
           "correct_actions,wrong_actions,hints_used,restarts,score\r\n";
    long first_day = karubin::report::days_since_epoch({1990, 1, 1});
    char row[256];
    for (int i = 0; i < SESSIONS; ++i) {
        auto date = karubin::report::date_from_days(first_day + i / 4);
        int hour = 8 + (i % 4) * 3;
        int duration = 600 + (i * 37) % 1200;
        int correct = 40 + (i * 13) % 60;
        int wrong = 100 - correct;
        bool stopped = i % 9 == 0;
        std::snprintf(row, sizeof row,
                      "sorvel_58_proverb_meaning,%s,%04d-%02d-%02dT%02d:00:00,"
                      "%04d-%02d-%02dT%02d:%02d:%02d,%d,ko,0,%d,%d,0,0,%d\r\n",
                      stopped ? "stopped" : "completed", date.year, date.month, date.day, hour,
                      date.year, date.month, date.day, hour, duration / 60, duration % 60, duration,
                      correct, wrong, correct);
        out << row;
    }
    return file;
}

void BM_ReportFor100kSessions(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("karubin_report_bench_" + std::to_string(::getpid()));
    std::filesystem::path log = write_long_log(folder);
    karubin::report::CommandEnvironment env{log, folder, {{2025, 6, 1}, 12, 0, 0}};
    std::vector<std::string> args{log.string(), "-o", (folder / "report.html").string()};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        int code = karubin::report::run_report_command(args, env, out, err);
        if (code != karubin::report::REPORT_WRITTEN) state.SkipWithError("report failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * SESSIONS);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReportFor100kSessions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
