// The answer log's figures on a small hand-written log, checked against values worked out by
// hand; the merge of several devices' logs; the line an older log gets; the charts that leave
// out what would mislead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "karubin/report_texts.h"
#include "report/answer_summary.h"
#include "report/html_report.h"
#include "report/log_report.h"
#include "report/report_command.h"
#include "tests/support/file_text.h"
#include "tests/support/log_rows.h"

namespace karubin::report {
namespace {

namespace fs = std::filesystem;
using test_support::HEADER;
using test_support::read_file;

const ReportIdentity IDENTITY = karubin::report_identity();
const LocalDateTime NOW{{2025, 6, 3}, 12, 0, 0};
const std::string ANSWER_HEADER =
    "game,player,session_started_at,answered_at,level,question,kind,item,chosen,chosen_kind,"
    "correct,response_ms\r\n";

const std::string GOOD_BYE = "가는 말이 고와야 오는 말이 곱다";
const std::string FROG = "개구리 올챙이 적 생각 못 한다";
const std::string NO_NEWS = "무소식이 희소식";
const std::string CRAYFISH = "가재는 게 편";
const std::string WELL = "우물에 가 숭늉 찾는다";

std::string answer(const char* started, const char* answered, int level, int question,
                   const char* kind, const std::string& item, int chosen, const char* chosen_kind,
                   int correct, long long ms, const std::string& game = IDENTITY.game_key) {
    return game + ",," + started + "," + answered + "," + std::to_string(level) + "," +
           std::to_string(question) + "," + kind + "," + item + "," + std::to_string(chosen) + "," +
           chosen_kind + "," + std::to_string(correct) + "," + std::to_string(ms) + "\r\n";
}

constexpr const char* A = "2025-06-01T10:00:00";
constexpr const char* B = "2025-06-02T09:00:00";

// Session A: six answers over two levels; session B: two answers, then stopped.
const std::string A_FIRST =
    answer(A, "2025-06-01T10:00:10", 1, 1, "meaning", GOOD_BYE, 2, "correct", 1, 4000);
const std::string ANSWERS =
    ANSWER_HEADER + A_FIRST +
    answer(A, "2025-06-01T10:00:20", 1, 2, "meaning", FROG, 1, "literal", 0, 6000) +
    answer(A, "2025-06-01T10:00:30", 1, 3, "meaning", NO_NEWS, 4, "other", 0, 3000) +
    answer(A, "2025-06-01T10:01:00", 2, 1, "reverse", CRAYFISH, 3, "correct", 1, 5000) +
    answer(A, "2025-06-01T10:01:10", 2, 2, "meaning", FROG, 2, "literal", 0, 9000) +
    answer(A, "2025-06-01T10:01:20", 2, 3, "reverse", WELL, 1, "other", 0, 2000) +
    answer(B, "2025-06-02T09:00:05", 1, 1, "meaning", GOOD_BYE, 3, "correct", 1, 3000) +
    answer(B, "2025-06-02T09:00:15", 1, 2, "meaning", FROG, 4, "literal", 0, 7000);

const std::string SESSIONS = HEADER + IDENTITY.game_key + ",stopped," + A +
                             ",2025-06-01T10:01:30,90,ko,0,2,4,0,0,2\r\n" + IDENTITY.game_key +
                             ",stopped," + B + ",2025-06-02T09:00:20,20,ko,0,1,1,0,0,1\r\n";

struct Collector : AnswerSink {
    explicit Collector(AnswerSummaryBuilder& b) : builder(b) {}
    void answer(const AnswerRecord& record) override { builder.add(record); }
    void skipped(const SkippedAnswer& row) override { builder.skipped(row); }
    AnswerSummaryBuilder& builder;
};

AnswerSummary summarize_answers(const std::string& text) {
    AnswerSummaryBuilder builder(IDENTITY.game_key, IDENTITY.answers);
    Collector sink(builder);
    AnswerLogReader reader(NOW, IDENTITY.answers.correct_kind, sink);
    reader.feed(text);
    reader.finish();
    return builder.finish({*parse_local_date_time(A), *parse_local_date_time(B)});
}

TEST(AnswerReport, FiguresOfAHandWrittenLog) {
    // A copy of a row, another answer to a question already answered, a torn row, a right answer
    // that names a wrong option, another game's row.
    const std::string log =
        ANSWERS + A_FIRST +
        answer(A, "2025-06-01T10:00:11", 1, 1, "meaning", GOOD_BYE, 3, "other", 0, 100) +
        "sorvel_58_proverb_meaning,,2025-06-01T10:00:00\r\n" +
        answer(B, "2025-06-02T09:00:16", 1, 3, "meaning", WELL, 1, "literal", 1, 100) +
        answer(B, "2025-06-02T09:00:17", 1, 4, "meaning", WELL, 1, "correct", 1, 100,
               "sorvel_12_word_recall");
    const AnswerSummary s = summarize_answers(log);

    EXPECT_EQ(s.answers, 8);
    EXPECT_EQ(s.correct, 3);
    EXPECT_EQ(s.sessions, 2);
    EXPECT_EQ(s.highest_level, 2);
    EXPECT_EQ(s.figurative, 6);   // A's four meaning questions and B's two
    EXPECT_EQ(s.literal, 3);      // 50 %
    EXPECT_EQ(s.other_wrong, 1);  // 17 %
    EXPECT_EQ(s.duplicates, 1);
    EXPECT_EQ(s.other_game_rows, 1);
    EXPECT_EQ(s.skipped_rows, 3);
    EXPECT_EQ(s.skipped.at(SECOND_ANSWER_PROBLEM).first, std::vector<int>{11});
    EXPECT_EQ(s.skipped.at(static_cast<int>(AnswerProblem::MissingFields)).first,
              std::vector<int>{12});
    EXPECT_EQ(s.skipped.at(static_cast<int>(AnswerProblem::CorrectMismatch)).first,
              std::vector<int>{13});

    ASSERT_EQ(s.kinds.size(), 2u);
    EXPECT_EQ(s.kinds[0].kind, "meaning");
    EXPECT_EQ(s.kinds[0].answers, 6);
    EXPECT_EQ(s.kinds[0].correct, 2);
    EXPECT_EQ(s.kinds[1].kind, "reverse");
    EXPECT_EQ(s.kinds[1].answers, 2);
    EXPECT_EQ(s.kinds[1].correct, 1);

    // The frog three times out of three; then one miss each, the item's order breaking the tie.
    ASSERT_EQ(s.most_missed.size(), 3u);
    EXPECT_EQ(s.most_missed[0].item, FROG);
    EXPECT_EQ(s.most_missed[0].missed, 3);
    EXPECT_EQ(s.most_missed[0].note, "형편이 나아지면 어려웠던 때를 잊는다");
    EXPECT_EQ(s.most_missed[1].item, NO_NEWS);
    EXPECT_EQ(s.most_missed[2].item, WELL);

    // Only A has five answers: its median is halfway between 4 and 5 seconds.
    ASSERT_EQ(s.trend.size(), 1u);
    EXPECT_EQ(s.trend[0].highest_level, 2);
    EXPECT_EQ(s.trend[0].median_ms, 4500);
    EXPECT_EQ(s.trend[0].figurative, 4);
    EXPECT_EQ(s.trend[0].literal, 2);
    EXPECT_EQ(s.trend[0].other_wrong, 1);
    ASSERT_EQ(s.too_few.size(), 1u);
    EXPECT_EQ(s.too_few[0].answers, 2);
    ASSERT_TRUE(s.latest);
    EXPECT_EQ(s.latest->started_at, *parse_local_date_time(B));
    EXPECT_EQ(format_seconds_tenths(*s.trend[0].median_ms), "4.5초");
}

TEST(AnswerReport, ThePageShowsTheFiguresAndTheOlderLogLineOnlyWithoutAnswers) {
    const auto with = report_from_log_text(SESSIONS, ANSWERS, {"log.csv", NOW, IDENTITY});
    ASSERT_TRUE(with);
    for (const std::string& shown :
         {std::string("2단계"), std::string(">4.5</text>"),
          std::string("형편이 나아지면 어려웠던 때를 잊는다"), std::string("3개(50%)"),
          std::string("1개(17%)"), std::string("틀린 답 4개 중 75%"),
          std::string("답이 5개가 안 되어 점을 찍지 않은 세션 1회(6/2)"),
          IDENTITY.answers.literal_sentence}) {
        EXPECT_NE(with->find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(with->find("앞으로 하는 게임부터"), std::string::npos);

    const auto without = report_from_log_text(SESSIONS, std::nullopt, {"log.csv", NOW, IDENTITY});
    ASSERT_TRUE(without);
    EXPECT_NE(without->find("앞으로 하는 게임부터 보입니다"), std::string::npos);
    EXPECT_EQ(without->find("답 하나하나로 본 모습"), std::string::npos);
}

// The answer log without one of its columns: each line of `text` without field `column`.
std::string without_column(const std::string& text, std::size_t column) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        std::vector<std::string> fields =
            test_support::split_fields(text.substr(start, end - start));
        fields.erase(fields.begin() + static_cast<long>(column));
        for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + fields[i];
        out += "\r\n";
        start = end + 2;
    }
    return out;
}

// An answer log whose header the report cannot read is named on the page with the reason, and
// its answers are left out: never shown as a log without answers, nor read in a guessed order.
TEST(AnswerReport, AnAnswerLogWhoseHeaderIsNotReadIsNamed) {
    std::string capitals = ANSWERS;
    for (std::size_t i = 0; i < ANSWER_HEADER.size(); ++i) {
        capitals[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitals[i])));
    }
    std::string renamed = ANSWERS;
    renamed.replace(renamed.find("answered_at"), std::string("answered_at").size(), "answered");
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a header lacking a column", without_column(ANSWERS, 6), "머리글 줄에 없는 칸: kind"},
        {"a column renamed", renamed, "머리글 줄에 없는 칸: answered_at"},
        {"a header in capitals", capitals, "머리글 줄에 없는 칸: game session_started_at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = report_from_log_text(SESSIONS, c.text, {"log.csv", NOW, IDENTITY});
        ASSERT_TRUE(page);
        EXPECT_NE(page->find(std::string("답 기록 파일을 읽지 못했습니다 (") + c.reason),
                  std::string::npos)
            << *page;
        EXPECT_NE(page->find("sorvel_58_proverb_meaning_answers.csv"), std::string::npos);
        EXPECT_EQ(page->find("답 하나하나로 본 모습"), std::string::npos);
        EXPECT_EQ(page->find("앞으로 하는 게임부터"), std::string::npos);
        EXPECT_NE(page->find("답 8개 중 3개 맞힘"), std::string::npos);  // the session log's
    }
}

// What the game writes is read: an answer left showing over a weekend, one as long as the column
// can hold, and an answer before its session's start (the clock put back while playing). The
// median shows the usual pace all the same.
TEST(AnswerReport, ReadsEveryAnswerTheGameCanWrite) {
    const long long weekend = 60LL * 3600 * 1000;  // Friday evening to Monday morning
    const std::string text =
        ANSWER_HEADER +
        answer(A, "2025-06-01T10:00:10", 1, 1, "meaning", GOOD_BYE, 2, "correct", 1, 4000) +
        answer(A, "2025-06-03T10:00:10", 1, 2, "meaning", FROG, 2, "correct", 1, weekend) +
        answer(A, "2025-06-01T09:30:00", 1, 3, "meaning", NO_NEWS, 2, "correct", 1, 3000) +
        answer(A, "2025-06-01T10:01:00", 2, 1, "reverse", CRAYFISH, 3, "correct", 1, 5000) +
        answer(A, "2025-06-01T10:01:10", 2, 2, "meaning", WELL, 3, "correct", 1,
               std::numeric_limits<long long>::max());
    const AnswerSummary s = summarize_answers(text);
    EXPECT_EQ(s.skipped_rows, 0);
    EXPECT_EQ(s.answers, 5);
    ASSERT_EQ(s.trend.size(), 1u);
    EXPECT_EQ(s.trend[0].median_ms, 5000);
    EXPECT_EQ(format_seconds_tenths(std::numeric_limits<long long>::max()),
              "9,223,372,036,854,775.8초");

    // Times past what 32 bits of milliseconds hold (seven weeks) keep their order and value.
    std::string slow = ANSWER_HEADER;
    for (int question = 1; question <= 5; ++question) {
        slow += answer(A, "2025-06-01T10:00:10", 1, question, "meaning", WELL, 2, "correct", 1,
                       5'000'000'000LL + question);
    }
    const AnswerSummary long_pauses = summarize_answers(slow);
    ASSERT_EQ(long_pauses.trend.size(), 1u);
    EXPECT_EQ(long_pauses.trend[0].median_ms, 5'000'000'003LL);
}

// An answer log that fails half-way has already handed over some rows: none of them count, the
// other device's answers do, and the page names the one left out.
TEST(AnswerReport, AnAnswerLogThatFailsHalfWayCountsNoneOfItsRows) {
    class Device : public LogSource {
    public:
        Device(std::string name, std::string sessions, std::string answers, bool fails)
            : m_name(std::move(name)),
              m_sessions(std::move(sessions)),
              m_answers(std::move(answers)),
              m_fails(fails) {}
        std::string name() const override { return m_name; }
        std::string answer_log_name() const override { return m_name + "_answers.csv"; }
        void read(SessionLogReader& reader) override { reader.feed(m_sessions); }
        AnswerLogReading read_answers(AnswerLogReader& reader) override {
            if (!m_fails) {
                reader.feed(m_answers);
                return {true, {}};
            }
            reader.feed(m_answers.substr(0, ANSWER_HEADER.size() + A_FIRST.size()));
            return {true, "읽는 중에 문제가 생겼습니다"};
        }

    private:
        std::string m_name, m_sessions, m_answers;
        bool m_fails;
    };
    Device one("one", SESSIONS, ANSWERS, true);
    Device two("two",
               HEADER + IDENTITY.game_key +
                   ",completed,2025-06-02T15:00:00,2025-06-02T15:00:20,20,ko,0,1,0,0,0,1\r\n",
               ANSWER_HEADER + answer("2025-06-02T15:00:00", "2025-06-02T15:00:10", 3, 1, "meaning",
                                      WELL, 1, "correct", 1, 1000),
               false);
    const GatheredLog gathered = gather_logs({&one, &two}, IDENTITY.game_key, IDENTITY, NOW);
    EXPECT_EQ(gathered.summary.session_count, 3);
    ASSERT_TRUE(gathered.answers);
    EXPECT_EQ(gathered.answers->answers, 1);
    EXPECT_EQ(gathered.answers->highest_level, 3);
    ASSERT_EQ(gathered.left_out.size(), 1u);
    EXPECT_EQ(gathered.left_out[0].kind, LeftOutLog::Kind::Answers);
    EXPECT_EQ(gathered.left_out[0].source, 0u);
    const std::string page = render_html_report(gathered.summary, {"one, two", NOW, IDENTITY},
                                                &*gathered.answers, 0, gathered.left_out);
    EXPECT_NE(page.find("답 기록 파일을 읽지 못했습니다 (읽는 중에 문제가 생겼습니다): "
                        "one_answers.csv</strong><br>아래 '답 하나하나로 본 모습'에는 이 파일의 "
                        "답이 들어 있지 않습니다."),
              std::string::npos);
    EXPECT_NE(page.find("답 1개, 세션 1회"), std::string::npos);
}

// Two devices' folders, each with a copy of one session (and its answers) the other also has.
TEST(AnswerReport, MergesSeveralDevicesCountingCopiesOnce) {
    const fs::path dir =
        fs::temp_directory_path() / ("karubin_merge_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string sessions_name = IDENTITY.game_key + "_sessions.csv";
    const std::string answers_name = IDENTITY.game_key + "_answers.csv";
    const std::string c_session =
        IDENTITY.game_key +
        ",completed,2025-06-02T15:00:00,2025-06-02T15:00:20,20,ko,0,1,0,0,0,1\r\n";
    const std::string c_answer = answer("2025-06-02T15:00:00", "2025-06-02T15:00:10", 3, 1,
                                        "meaning", WELL, 1, "correct", 1, 1000);
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    std::ofstream(dir / "one" / sessions_name, std::ios::binary) << SESSIONS;
    std::ofstream(dir / "one" / answers_name, std::ios::binary) << ANSWERS;
    // The second device holds session B again and a session of its own.
    const std::string b_row = SESSIONS.substr(SESSIONS.rfind(IDENTITY.game_key));
    std::ofstream(dir / "two" / sessions_name, std::ios::binary) << HEADER + b_row + c_session;
    std::ofstream(dir / "two" / answers_name, std::ios::binary)
        << ANSWER_HEADER + ANSWERS.substr(ANSWERS.find(IDENTITY.game_key + ",," + B)) + c_answer;

    std::ostringstream out, err;
    const int code = run_report_command({"one", "two", "-o", "merged.html"},
                                        {IDENTITY, dir / "none.csv", dir, NOW, {}, {}}, out, err);
    ASSERT_EQ(code, REPORT_WRITTEN) << err.str();
    const std::string page = read_file(dir / "merged.html");
    EXPECT_NE(page.find("<span class=\"value\">3회</span>"), std::string::npos);
    EXPECT_NE(page.find("세션 1행은 한 번만 셌습니다"), std::string::npos);
    EXPECT_NE(page.find("똑같이 두 번 들어 있는 답 2행은 한 번만 셌습니다"), std::string::npos);
    EXPECT_NE(page.find("답 9개, 세션 3회"), std::string::npos);
    EXPECT_NE(page.find("3단계"), std::string::npos);
    fs::remove_all(dir);
}

// Sessions of one or two answers are named, not drawn; the latest session is the latest with
// answers; a week of forty seconds reads "1분 미만".
TEST(AnswerReport, ChartsLeaveOutWhatWouldMislead) {
    std::string log = HEADER;
    auto row = [&](const char* started, const char* ended, int seconds, int correct, int wrong) {
        log += IDENTITY.game_key + ",stopped," + started + "," + ended + "," +
               std::to_string(seconds) + ",ko,0," + std::to_string(correct) + "," +
               std::to_string(wrong) + ",0,0," + std::to_string(correct) + "\r\n";
    };
    row("2025-05-05T10:00:00", "2025-05-05T10:05:00", 300, 8, 2);
    row("2025-05-06T10:00:00", "2025-05-06T10:10:00", 600, 6, 4);
    row("2025-05-13T10:00:00", "2025-05-13T10:00:20", 20, 0, 1);  // one wrong answer
    row("2025-05-14T10:00:00", "2025-05-14T10:00:20", 20, 1, 1);
    row("2025-05-15T10:00:00", "2025-05-15T10:00:00", 0, 0, 0);  // no answer at all
    const ProgressSummary summary = summarize(read_session_log(log, NOW), IDENTITY.game_key);

    ASSERT_EQ(summary.latest_plotted.size(), 2u);
    ASSERT_EQ(summary.too_few_among_plotted.size(), 2u);
    EXPECT_EQ(summary.unanswered_among_plotted, 1);
    ASSERT_TRUE(summary.latest);
    EXPECT_EQ(summary.latest->row, 5);

    const std::string page = render_html_report(summary, {"log.csv", NOW, IDENTITY});
    EXPECT_EQ(page.find("font-weight=\"700\" fill=\"#1b1b1b\">0%</text>"),
              std::string::npos);  // no point at 0 %
    EXPECT_NE(page.find("답이 5개가 안 되어 점을 찍지 않은 세션 2회(5/13, 5/14)"),
              std::string::npos);
    EXPECT_NE(page.find(">1분</tspan><tspan"), std::string::npos);  // on two lines
    EXPECT_NE(page.find(">미만</tspan>"), std::string::npos);
}

}  // namespace
}  // namespace karubin::report
