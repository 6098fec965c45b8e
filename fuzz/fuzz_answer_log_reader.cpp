// Fuzzes the report's answer log reader and the figures built on it: no crash, every data row
// read or named, rows numbered by line in file order, the same result whatever pieces the bytes
// arrive in, and the figures' counts consistent with each other.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/answer_log_reader.h"
#include "report/answer_summary.h"

namespace {

using namespace karubin::report;

const AnswerTexts TEXTS{"correct", "literal",
                        "meaning", {{"meaning", "뜻"}, {"reverse", "속담"}},
                        "속담",    "글자 그대로의 풀이",
                        "",        {}};

struct Recorder : AnswerSink {
    Recorder() : builder("g", TEXTS) {}
    void answer(const AnswerRecord& record) override {
        rows.push_back(record.row);
        text += std::to_string(record.row) + record.item + std::to_string(record.digest) + "\n";
        builder.add(record);
    }
    void skipped(const SkippedAnswer& row) override {
        rows.push_back(row.row);
        text +=
            std::to_string(row.row) + "!" + std::to_string(static_cast<int>(row.problem)) + "\n";
        builder.skipped(row);
    }
    std::vector<int> rows;
    std::string text;
    AnswerSummaryBuilder builder;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view log(reinterpret_cast<const char*>(data + 1), size - 1);
    const LocalDateTime now{{2025, 6, 1}, 12, 0, 0};

    Recorder whole;
    AnswerLogReader whole_reader(now, "correct", whole);
    whole_reader.feed(log);
    const AnswerLogOverview overview = whole_reader.finish();

    Recorder pieces;
    AnswerLogReader piece_reader(now, "correct", pieces);
    for (std::size_t at = 0; at < log.size(); at += piece) piece_reader.feed(log.substr(at, piece));
    const AnswerLogOverview piece_overview = piece_reader.finish();

    if (pieces.text != whole.text || piece_overview.data_rows != overview.data_rows ||
        piece_overview.problem != overview.problem) {
        fail("reading in pieces differs from reading whole");
    }
    if (overview.problem == AnswerLogProblem::None &&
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
    const AnswerSummary s = whole.builder.finish({});
    if (s.correct > s.answers || s.literal + s.other_wrong > s.figurative ||
        s.figurative > s.answers || s.trend.size() > static_cast<std::size_t>(CHART_SESSIONS)) {
        fail("the figures disagree with each other");
    }
    long long counted = s.answers + s.duplicates + s.other_game_rows + s.skipped_rows;
    if (counted != static_cast<long long>(whole.rows.size())) fail("an answer was lost");
    return 0;
}
