// Fuzzes the report's session log reader on arbitrary bytes: it must never crash, account for
// every data row (read as a session or named), number rows by line in file order, and read the
// same whatever pieces the bytes arrive in.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/session_log_reader.h"

namespace {

using karubin::report::LocalDateTime;
using karubin::report::LogOverview;
using karubin::report::LogProblem;
using karubin::report::RowSink;
using karubin::report::SessionLogReader;
using karubin::report::SessionRecord;
using karubin::report::SkippedRow;

struct Recorder : RowSink {
    void session(const SessionRecord& record) override {
        rows.push_back(record.row);
        text += std::to_string(record.row) + record.game + std::to_string(record.duration_seconds) +
                std::to_string(record.correct_actions) + std::to_string(record.wrong_actions) +
                "\n";
    }
    void skipped(const SkippedRow& row) override {
        rows.push_back(row.row);
        text +=
            std::to_string(row.row) + "!" + std::to_string(static_cast<int>(row.problem)) + "\n";
    }
    std::vector<int> rows;
    std::string text;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the piece size of the second reading.
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view log(reinterpret_cast<const char*>(data + 1), size - 1);
    const LocalDateTime now{{2025, 6, 1}, 12, 0, 0};

    Recorder whole;
    SessionLogReader whole_reader(now, whole);
    whole_reader.feed(log);
    const LogOverview overview = whole_reader.finish();

    Recorder pieces;
    SessionLogReader piece_reader(now, pieces);
    for (std::size_t at = 0; at < log.size(); at += piece) piece_reader.feed(log.substr(at, piece));
    const LogOverview piece_overview = piece_reader.finish();

    if (pieces.text != whole.text || piece_overview.data_rows != overview.data_rows ||
        piece_overview.problem != overview.problem) {
        fail("reading in pieces differs from reading whole");
    }
    if (overview.problem == LogProblem::None &&
        static_cast<std::size_t>(overview.data_rows) != whole.rows.size()) {
        fail("a data row was neither read nor named");
    }
    std::size_t lines = 1;
    for (char c : log) lines += c == '\n';
    for (std::size_t i = 0; i < whole.rows.size(); ++i) {
        if (whole.rows[i] < 1 || static_cast<std::size_t>(whole.rows[i]) > lines ||
            (i > 0 && whole.rows[i] <= whole.rows[i - 1])) {
            fail("row numbers are not lines in file order");
        }
    }
    return 0;
}
