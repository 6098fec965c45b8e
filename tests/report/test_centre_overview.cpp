// The centre overview: each player's figures on the hand-made players fixture (the week of Monday
// 2026-12-14), the rows' order, names escaped, a damaged players file, and karubin-report's exit
// codes with a players list.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "family/players/players_file.h"
#include "karubin/report_texts.h"
#include "report/centre_overview.h"
#include "report/log_report.h"
#include "report/report_command.h"
#include "tests/support/file_text.h"
#include "tests/support/log_rows.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using namespace karubin::report;

const ReportIdentity IDENTITY = karubin::report_identity();
const LocalDateTime NOW{{2026, 12, 17}, 16, 0, 0};  // a Thursday
const fs::path FIXTURE = fs::path(REPORT_TEST_DATA_DIR) / "players";
const std::string SESSIONS = "sorvel_58_proverb_meaning_sessions.csv";
const std::string ANSWERS = "sorvel_58_proverb_meaning_answers.csv";

std::optional<std::string> read_if_there(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    return read_file(path);
}

// The fixture's logs as the page would hand them over: each player's folder, then the logs from
// before the list under the id "".
std::vector<PlayerLogTexts> fixture_texts() {
    std::vector<PlayerLogTexts> logs;
    for (const char* id : {"p0001", "p0002", "p0003"}) {
        logs.push_back(
            {id, read_file(FIXTURE / id / SESSIONS), read_if_there(FIXTURE / id / ANSWERS)});
    }
    logs.push_back({"", read_file(FIXTURE / SESSIONS), read_if_there(FIXTURE / ANSWERS)});
    return logs;
}

ReportContext context() {
    return {"players", NOW, IDENTITY};
}

// Checks that `needles` come in `text` in this order, each after the one before.
void expect_in_order(const std::string& text, const std::vector<std::string>& needles) {
    std::size_t from = 0;
    for (const std::string& needle : needles) {
        const std::size_t at = text.find(needle, from);
        ASSERT_NE(at, std::string::npos) << "missing, or before the one before it: " << needle;
        from = at + needle.size();
    }
}

TEST(CentreOverview, EachRowsFiguresOnTheFixture) {
    struct Expected {
        const char* id;  // "" for the logs from before the list
        long long sessions;
        std::optional<LocalDateTime> last_played;
        PeriodFigures this_week;
        PeriodFigures earlier;
        bool has_answer_log;
        ShareTrend accuracy;
        ShareTrend literal;
    };
    // Worked out from the sessions make_players_fixture.py places: 20 answers each, 12 or 13
    // meaning questions; the four weeks before run from 2026-11-16 to 2026-12-13.
    const std::vector<Expected> table = {
        {"p0001",
         6,
         LocalDateTime{{2026, 12, 16}, 14, 0, 0},
         {2, 40, 36, 24, 0},
         {4, 80, 60, 48, 8},
         true,
         {90, 75, Trend::Higher},
         {0, 17, Trend::Lower}},
        {"p0002",
         3,
         LocalDateTime{{2026, 12, 15}, 11, 0, 0},
         {1, 20, 16, 12, 3},
         {2, 40, 32, 24, 2},
         true,
         {80, 80, Trend::Similar},
         {25, 8, Trend::Higher}},
        // Played only before the weeks compared: nothing to compare.
        {"p0003",
         1,
         LocalDateTime{{2026, 11, 4}, 9, 0, 0},
         {},
         {},
         true,
         {std::nullopt, std::nullopt, Trend::TooFew},
         {std::nullopt, std::nullopt, Trend::TooFew}},
        // An older log without an answer log beside it: no literal readings to count.
        {"",
         2,
         LocalDateTime{{2026, 10, 17}, 10, 0, 0},
         {},
         {},
         false,
         {std::nullopt, std::nullopt, Trend::TooFew},
         {std::nullopt, std::nullopt, Trend::TooFew}},
    };
    const std::vector<PlayerLogTexts> logs = fixture_texts();
    for (const Expected& want : table) {
        SCOPED_TRACE(want.id);
        const auto& log = *std::find_if(logs.begin(), logs.end(),
                                        [&](const PlayerLogTexts& l) { return l.id == want.id; });
        std::optional<std::string_view> answers;
        if (log.answers) answers = *log.answers;
        auto source = text_log_source(log.id, log.sessions, answers, ANSWERS);
        const PlayerOverview row =
            gather_player_overview({}, source.get(), IDENTITY.game_key, IDENTITY, NOW);
        EXPECT_EQ(row.problem, "");
        EXPECT_EQ(row.sessions, want.sessions);
        EXPECT_EQ(row.last_played, want.last_played);
        for (const auto& [got, expected] :
             {std::pair(row.this_week, want.this_week), std::pair(row.earlier, want.earlier)}) {
            EXPECT_EQ(got.sessions, expected.sessions);
            EXPECT_EQ(got.answers, expected.answers);
            EXPECT_EQ(got.correct, expected.correct);
            EXPECT_EQ(got.figurative, expected.figurative);
            EXPECT_EQ(got.literal, expected.literal);
        }
        EXPECT_EQ(row.has_answer_log, want.has_answer_log);
        for (const auto& [got, expected] : {std::pair(row.accuracy(), want.accuracy),
                                            std::pair(row.literal_share(), want.literal)}) {
            EXPECT_EQ(got.this_week, expected.this_week);
            EXPECT_EQ(got.earlier, expected.earlier);
            EXPECT_EQ(got.trend, expected.trend);
        }
        EXPECT_EQ(row.unread_rows, 0);
    }
}

// The edges of the weeks and of the shares: a session on this Monday at midnight is this week's,
// one a second earlier the weeks before's, one a second before those weeks in neither; a share
// needs five answers, and a difference of three points is no longer "similar".
TEST(CentreOverview, WeekEdgesAndShareThresholds) {
    const std::string header =
        "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
        "correct_actions,wrong_actions,hints_used,restarts,score\r\n";
    auto row = [](const char* start, const char* end, int right, int wrong) {
        return std::string("sorvel_58_proverb_meaning,completed,") + start + "," + end +
               ",60,ko,0," + std::to_string(right) + "," + std::to_string(wrong) + ",0,0,0\r\n";
    };
    const std::string log =
        header + row("2026-12-14T00:00:00", "2026-12-14T00:01:00", 4, 0) +
        row("2026-12-13T23:59:00", "2026-12-14T00:00:00", 30, 10) +
        row("2026-11-15T23:59:00", "2026-11-16T00:00:00", 9, 9) +
        // Another game's session this week does not count.
        "sorvel_12_word_recall,completed,2026-12-15T10:00:00,2026-12-15T10:01:00,60,ko,0,5,0,0,0,"
        "0\r\n";
    auto source = text_log_source("log", log, std::nullopt, ANSWERS);
    const PlayerOverview overview =
        gather_player_overview({}, source.get(), IDENTITY.game_key, IDENTITY, NOW);
    EXPECT_EQ(overview.sessions, 3);
    EXPECT_EQ(overview.this_week.sessions, 1);
    EXPECT_EQ(overview.earlier.sessions, 1);
    EXPECT_EQ(overview.earlier.answers, 40);
    // Four answers this week are too few for a share.
    EXPECT_EQ(overview.accuracy().this_week, std::nullopt);
    EXPECT_EQ(overview.accuracy().earlier, 75);

    PlayerOverview shares;
    struct Case {
        long long correct_now, answers_now, correct_before, answers_before;
        std::optional<int> now, before;
        Trend trend;
    };
    for (const Case& c : std::vector<Case>{
             {4, 4, 3, 4, std::nullopt, std::nullopt, Trend::TooFew},
             {5, 5, 75, 100, 100, 75, Trend::Higher},
             {78, 100, 75, 100, 78, 75, Trend::Higher},
             {77, 100, 75, 100, 77, 75, Trend::Similar},
             {73, 100, 75, 100, 73, 75, Trend::Similar},
             {72, 100, 75, 100, 72, 75, Trend::Lower},
         }) {
        shares.this_week.correct = c.correct_now;
        shares.this_week.answers = c.answers_now;
        shares.earlier.correct = c.correct_before;
        shares.earlier.answers = c.answers_before;
        const ShareTrend trend = shares.accuracy();
        EXPECT_EQ(trend.this_week, c.now);
        EXPECT_EQ(trend.earlier, c.before);
        EXPECT_EQ(trend.trend, c.trend);
    }
}

TEST(CentreOverview, RowsInTheCarersOrderThenRemovedThenUnlistedThenBeforeTheList) {
    const std::vector<family::Player> players = {
        {"p0003", "다", false}, {"p0001", "가", true}, {"p0002", "나", false}};
    const std::vector<OverviewEntry> rows =
        overview_entries(players, {"p10000", "p0002", "notes", "p9999", "p9999", "p0001"}, true);
    std::vector<std::pair<OverviewRowKind, std::string>> got;
    for (const OverviewEntry& row : rows) got.emplace_back(row.kind, row.id);
    const std::vector<std::pair<OverviewRowKind, std::string>> want = {
        {OverviewRowKind::Player, "p0003"},    {OverviewRowKind::Player, "p0002"},
        {OverviewRowKind::Removed, "p0001"},   {OverviewRowKind::Unlisted, "p9999"},
        {OverviewRowKind::Unlisted, "p10000"}, {OverviewRowKind::BeforeList, ""},
    };
    EXPECT_EQ(got, want);
}

TEST(CentreOverview, PageShowsTheFixtureInOrderWithTrendsInWords) {
    const std::string page =
        centre_overview_from_texts(read_file(FIXTURE / "players.csv"), fixture_texts(), context());
    expect_in_order(page, {"<h1>카루빈 게임 기록 한눈에 보기</h1>",
                           "이번 주: 2026-12-14 (월) ~ 2026-12-17 (목)",
                           "지난 4주: 2026-11-16 ~ 2026-12-13",
                           ">김순자<",
                           "2026-12-16 (수)",
                           "14:00 · 어제",
                           "2회",
                           "지난 4주 4회(주 평균 1회)",
                           "90%",
                           "지난 4주 75%보다 높음",
                           "0%",
                           "지난 4주 17%보다 낮음",
                           ">박영호<",
                           "지난 4주 2회(주 평균 0.5회)",
                           "지난 4주 80%와 비슷함",
                           "25%",
                           "지난 4주 8%보다 높음",
                           ">최옥분<",
                           "아직 게임 기록이 없습니다.",
                           "이말순<span class=\"mark\">명단에서 뺀 분</span>",
                           "43일 전",
                           "명단을 만들기 전 기록",
                           "답 하나하나의 기록이 없음",
                           "기록 폴더: players"});
    // A sound file says nothing about damage.
    EXPECT_EQ(page.find("class=\"problems\""), std::string::npos);
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(CentreOverview, NamesWithAnyCharactersAreEscaped) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        {"\"박\" & '김'", "&quot;박&quot; &amp; &#39;김&#39;"},
        {"이<b>름</b>", "이&lt;b&gt;름&lt;/b&gt;"},
        {"a,b \"c\"", "a,b &quot;c&quot;"},
    };
    std::vector<family::Player> players;
    for (const auto& [name, escaped] : names) {
        players.push_back(
            {family::next_player_id(players), family::clean_player_name(name), false});
    }
    players.back().removed = true;
    const std::string text = family::format_players_file(players);
    const std::string session =
        read_file(FIXTURE / "p0001" / SESSIONS);  // every player has the same record
    std::vector<PlayerLogTexts> logs;
    for (const family::Player& player : players) logs.push_back({player.id, session, std::nullopt});
    const std::string overview = centre_overview_from_texts(text, logs, context());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].first);
        EXPECT_NE(overview.find(names[i].second), std::string::npos);
        const std::optional<std::string> report =
            player_report_from_texts(text, players[i].id, session, std::nullopt, context());
        ASSERT_TRUE(report);
        EXPECT_NE(report->find("<h1>" + names[i].second + " 님의 카루빈 게임 기록</h1>"),
                  std::string::npos);
        EXPECT_NE(report->find("<title>" + names[i].second + " 님의 카루빈 게임 기록</title>"),
                  std::string::npos);
    }
    for (const std::string& page :
         {overview, *player_report_from_texts(text, "p0001", session, std::nullopt, context())}) {
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_EQ(page.find("<b>"), std::string::npos);
    }
}

// A player's report is the log's report as it always was, but for the name heading it; a player
// the list does not name is headed by the id.
TEST(CentreOverview, PlayersReportIsTheLogsReportHeadedByTheName) {
    const std::string players = read_file(FIXTURE / "players.csv");
    const std::string session = read_file(FIXTURE / "p0002" / SESSIONS);
    const std::string answers = read_file(FIXTURE / "p0002" / ANSWERS);
    const std::string plain = *report_from_log_text(session, answers, context());
    const std::string named =
        *player_report_from_texts(players, "p0002", session, answers, context());
    std::string expected = plain;
    for (const char* tag : {"<title>", "<h1>"}) {
        const std::size_t at = expected.find(std::string(tag) + "카루빈");
        ASSERT_NE(at, std::string::npos);
        expected.insert(at + std::string(tag).size(), "박영호 님의 ");
    }
    EXPECT_EQ(named, expected);
    EXPECT_NE(player_report_from_texts(players, "p0077", session, answers, context())
                  ->find("<h1>p0077 님의 카루빈 게임 기록</h1>"),
              std::string::npos);
    EXPECT_FALSE(player_report_from_texts(players, "p0002", "", std::nullopt, context()));
}

// What the players file still says is shown, the folders it lost by their ids, and the page says
// the file could not be wholly read.
TEST(CentreOverview, DamagedPlayersFileShowsWhatItCanAndSaysSo) {
    const std::string damaged =
        "id,name,status\r\np0001,김순자,active\r\np0002,\"박영호,active\r\nx9,??,gone\r\n";
    const family::PlayersReading reading = family::parse_players_file(damaged);
    ASSERT_TRUE(reading.damaged);
    const std::string page = centre_overview_from_texts(damaged, fixture_texts(), context());
    expect_in_order(page,
                    {">김순자<", ">p0002<span class=\"mark\">명단에 없는 기록</span>",
                     ">p0003<span class=\"mark\">명단에 없는 기록</span>", "명단을 만들기 전 기록",
                     "class=\"problems\"", "명단 파일(players.csv)에 알아볼 수 없는 부분이 있어"});
    for (const std::string& warning : reading.warnings) {
        EXPECT_NE(page.find(html_escape(warning)), std::string::npos) << warning;
    }
    // The figures of a player the list lost are still there.
    EXPECT_NE(page.find("지난 4주 8%보다 높음"), std::string::npos);
}

// karubin-report over a copy of the fixture: which page each command line writes, and its exit
// code and message.
class PlayersCommand : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(FIXTURE, m_dir.path() / "logs", fs::copy_options::recursive);
        fs::create_directories(m_dir.path() / "work");
    }

    int run(const std::vector<std::string>& args) {
        CommandEnvironment env;
        env.identity = IDENTITY;
        env.default_log_file = m_dir.path() / "logs" / SESSIONS;
        env.working_dir = m_dir.path() / "work";
        env.now = NOW;
        std::ostringstream out, err;
        const int code = run_report_command(args, env, out, err);
        m_out = out.str();
        m_err = err.str();
        return code;
    }

    test_support::TempDir m_dir;
    std::string m_out;
    std::string m_err;
};

TEST_F(PlayersCommand, WritesTheOverviewOrOnePlayersReport) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* page;     // in the working folder
        const char* heading;  // the page's h1
    };
    const std::string logs = (m_dir.path() / "logs").string();
    const std::vector<Case> cases = {
        {"the folder",
         {logs},
         "sorvel_58_proverb_meaning_sessions_overview.html",
         "카루빈 게임 기록 한눈에 보기"},
        {"the game's own folder",
         {},
         "sorvel_58_proverb_meaning_sessions_overview.html",
         "카루빈 게임 기록 한눈에 보기"},
        {"a player by id",
         {"--player", "p0001", logs},
         "sorvel_58_proverb_meaning_sessions_p0001_report.html",
         "김순자 님의 카루빈 게임 기록"},
        {"a player by name",
         {"-p", "박영호", logs},
         "sorvel_58_proverb_meaning_sessions_p0002_report.html",
         "박영호 님의 카루빈 게임 기록"},
        {"a player by name typed as its letters",
         {"-p", "\u1107\u1161\u11A8\u110B\u1167\u11BC\u1112\u1169", logs},
         "sorvel_58_proverb_meaning_sessions_p0002_report.html",
         "박영호 님의 카루빈 게임 기록"},
        {"a removed player",
         {"-p", "이말순"},
         "sorvel_58_proverb_meaning_sessions_p0003_report.html",
         "이말순 님의 카루빈 게임 기록"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir.path() / "work");
        fs::create_directories(m_dir.path() / "work");
        EXPECT_EQ(run(c.args), REPORT_WRITTEN) << m_err;
        const fs::path page = m_dir.path() / "work" / c.page;
        EXPECT_EQ(m_out, page.string() + "\n");
        EXPECT_NE(read_file(page).find(std::string("<h1>") + c.heading + "</h1>"),
                  std::string::npos);
    }
    EXPECT_EQ(read_file(m_dir.path() / "logs" / "players.csv"), read_file(FIXTURE / "players.csv"));
}

TEST_F(PlayersCommand, ExitCodesAndMessages) {
    const fs::path logs = m_dir.path() / "logs";
    fs::create_directories(m_dir.path() / "plain");
    fs::copy_file(FIXTURE / "p0001" / SESSIONS, m_dir.path() / "plain" / SESSIONS);
    write_file(logs / "players.csv",
               read_file(logs / "players.csv") + "p0005,김순자,active\r\n");  // a second 김순자
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"nobody of that name",
         {"-p", "아무개", logs.string()},
         REPORT_USAGE,
         "명단에 없는 분입니다: 아무개\n  명단: 김순자(p0001), 박영호(p0002), 이말순(p0003, "
         "명단에서 뺀 분), 최옥분(p0004), 김순자(p0005)"},
        {"a name two players have",
         {"-p", "김순자", logs.string()},
         REPORT_USAGE,
         "이름이 같은 분이 여럿입니다. 번호로 골라 주세요: 김순자(p0001), 김순자(p0005)"},
        {"a player who has not played",
         {"-p", "p0004", logs.string()},
         REPORT_BAD_INPUT,
         "기록 파일이 없습니다: "},
        {"a folder without a players list",
         {"-p", "p0001", (m_dir.path() / "plain").string()},
         REPORT_BAD_INPUT,
         "--player 는 명단 파일(players.csv)이 있는 기록 폴더 하나와 함께 씁니다."},
        {"two folders",
         {"-p", "p0001", logs.string(), logs.string()},
         REPORT_USAGE,
         "--player 는 명단 파일(players.csv)이 있는 기록 폴더 하나와 함께 씁니다."},
        {"the overview over the players file",
         {"-o", (logs / "players.csv").string()},
         REPORT_USAGE,
         "보고서를 기록 파일 위에 쓸 수는 없습니다"},
        {"the overview in a missing folder",
         {"-o", "no/such/folder/o.html"},
         REPORT_WRITE_FAILED,
         "보고서를 쓸 수 없습니다 (그런 폴더가 없습니다)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args), c.code);
        EXPECT_NE(m_err.find(c.message), std::string::npos) << m_err;
        EXPECT_EQ(m_out, "");
    }
    // A players "file" that is a folder cannot be read: nothing is written.
    fs::remove(logs / "players.csv");
    fs::create_directory(logs / "players.csv");
    EXPECT_EQ(run({logs.string()}), REPORT_BAD_INPUT);
    EXPECT_NE(m_err.find("명단 파일이 보통 파일이 아닙니다"), std::string::npos) << m_err;
    EXPECT_TRUE(fs::is_empty(m_dir.path() / "work"));
}

// A damaged players file: the overview is written all the same (exit 0), stderr says what was
// not understood, and the file is left exactly as it was.
TEST_F(PlayersCommand, DamagedPlayersFileIsReadNotChanged) {
    const fs::path file = m_dir.path() / "logs" / "players.csv";
    const std::string damaged = "id,name,status\r\np0001,김순자,active\r\np0002,\"박영호\r\n";
    write_file(file, damaged);
    EXPECT_EQ(run({(m_dir.path() / "logs").string()}), REPORT_WRITTEN);
    EXPECT_NE(m_err.find("명단 파일에 알아볼 수 없는 부분이 있어"), std::string::npos) << m_err;
    EXPECT_EQ(read_file(file), damaged);
    std::vector<std::string> names;  // nothing renamed aside or added
    for (const auto& entry : fs::directory_iterator(m_dir.path() / "logs")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"p0001", "p0002", "p0003", "players.csv", SESSIONS}));
    const std::string page =
        read_file(m_dir.path() / "work" / "sorvel_58_proverb_meaning_sessions_overview.html");
    EXPECT_NE(page.find(">p0002<span class=\"mark\">명단에 없는 기록</span>"), std::string::npos);
}

// Without a players file the folder's log gets its report exactly as before.
TEST_F(PlayersCommand, WithoutAPlayersFileTheReportIsAsBefore) {
    const fs::path logs = m_dir.path() / "logs";
    fs::remove(logs / "players.csv");
    ASSERT_EQ(run({(logs / "p0002").string()}), REPORT_WRITTEN) << m_err;
    const std::string page =
        read_file(m_dir.path() / "work" / "sorvel_58_proverb_meaning_sessions_report.html");
    ReportContext same{SESSIONS, NOW, IDENTITY};
    EXPECT_EQ(page, *report_from_log_text(read_file(logs / "p0002" / SESSIONS),
                                          read_file(logs / "p0002" / ANSWERS), same));
    ASSERT_EQ(run({}), REPORT_WRITTEN) << m_err;
    EXPECT_EQ(read_file(m_dir.path() / "work" / "sorvel_58_proverb_meaning_sessions_report.html"),
              *report_from_log_text(read_file(logs / SESSIONS), std::nullopt, same));
}

}  // namespace

namespace {

// The page is never written over a record: not over a file the report reads, nor over any file
// the game keeps in the log folder or a player's folder, whatever path leads there (`..`, a
// link, another name for the same file), nor as a new file under a record's name. Nothing is
// written and every record keeps its bytes.
TEST_F(PlayersCommand, NeverWritesThePageOverARecord) {
    const fs::path logs = m_dir.path() / "logs";
    const fs::path work = m_dir.path() / "work";
    write_file(logs / "settings.ini", "show_answer = on\r\n");
    write_file(logs / "p0001" / "settings.ini", "feedback = next\r\n");
    fs::create_symlink(logs / "p0001" / ANSWERS, work / "link.html");
    fs::create_hard_link(logs / "players.csv", work / "hard.html");
    fs::create_hard_link(logs / "p0001" / ANSWERS, work / "copy.html");
    std::vector<std::pair<fs::path, std::string>> records;
    for (const auto& entry : fs::recursive_directory_iterator(logs)) {
        if (entry.is_regular_file()) records.emplace_back(entry.path(), read_file(entry.path()));
    }
    const std::string p0001_log = (logs / "p0001" / SESSIONS).string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"the overview over an answer log", {"-o", (logs / "p0001" / ANSWERS).string()}},
        {"the overview over a session log", {"-o", (logs / "p0003" / SESSIONS).string()}},
        {"the overview over the settings", {"-o", (logs / "settings.ini").string()}},
        {"the overview over a player's settings by way of ..",
         {"-o", (logs / "p0002" / ".." / "p0001" / "settings.ini").string()}},
        {"the overview through a link to an answer log", {"-o", "link.html"}},
        {"the overview over another name of the players file", {"-o", "hard.html"}},
        {"a player's report over their answer log",
         {"-p", "p0001", "-o", (logs / "p0001" / ANSWERS).string()}},
        {"a player's report over another player's log",
         {"-p", "p0002", "-o", (logs / "p0001" / SESSIONS).string()}},
        {"a log's report over the answer log beside it",
         {p0001_log, "-o", (logs / "p0001" / ANSWERS).string()}},
        {"a log's report over the players file",
         {p0001_log, "-o", (logs / "players.csv").string()}},
        {"a log's report over another name of its answer log", {p0001_log, "-o", "copy.html"}},
        {"a log's report over its own log's settings",
         {p0001_log, "-o", (logs / "p0001" / "settings.ini").string()}},
        {"a new file named as a session log", {p0001_log, "-o", "sorvel_12_other_sessions.csv"}},
        {"a new file named as an answer log", {p0001_log, "-o", "Other_Answers.CSV"}},
        {"a new file named as the players file", {p0001_log, "-o", "PLAYERS.CSV"}},
        {"a new file named as the settings", {"-o", "settings.ini"}},
        {"a new file named as a kept-aside players file",
         {"-o", "players.csv.damaged-20261217-160000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args), REPORT_USAGE);
        EXPECT_NE(m_err.find("보고서를 기록 파일 위에 쓸 수는 없습니다"), std::string::npos)
            << m_err;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
        EXPECT_EQ(m_out, "");
        for (const auto& [path, bytes] : records) {
            EXPECT_EQ(read_file(path), bytes) << path;
        }
        std::vector<std::string> in_work;
        for (const auto& entry : fs::directory_iterator(work)) {
            in_work.push_back(entry.path().filename().string());
        }
        std::sort(in_work.begin(), in_work.end());
        EXPECT_EQ(in_work, (std::vector<std::string>{"copy.html", "hard.html", "link.html"}));
    }
    // The default pages, beside these records, are written as before.
    EXPECT_EQ(run({}), REPORT_WRITTEN) << m_err;
    EXPECT_EQ(run({p0001_log}), REPORT_WRITTEN) << m_err;
    EXPECT_TRUE(fs::is_regular_file(work / "sorvel_58_proverb_meaning_sessions_report.html"));
}

// Ids past p999999999 are ids like any other: the list is read whole, and the player's report
// is found by that id.
TEST_F(PlayersCommand, ReadsIdsPastNineDigits) {
    const fs::path logs = m_dir.path() / "logs";
    write_file(logs / "players.csv",
               read_file(logs / "players.csv") + "p1000000000,정복순,active\r\n");
    fs::copy(logs / "p0002", logs / "p1000000000", fs::copy_options::recursive);
    ASSERT_EQ(run({logs.string()}), REPORT_WRITTEN) << m_err;
    EXPECT_EQ(m_err.find("알아볼 수 없는"), std::string::npos) << m_err;
    const std::string overview =
        read_file(m_dir.path() / "work" / "sorvel_58_proverb_meaning_sessions_overview.html");
    EXPECT_NE(overview.find(">정복순<"), std::string::npos);
    EXPECT_EQ(overview.find("명단에 없는 기록"), std::string::npos);
    ASSERT_EQ(run({"-p", "p1000000000", logs.string()}), REPORT_WRITTEN) << m_err;
    EXPECT_NE(read_file(m_dir.path() / "work" /
                        "sorvel_58_proverb_meaning_sessions_p1000000000_report.html")
                  .find("<h1>정복순 님의 카루빈 게임 기록</h1>"),
              std::string::npos);
}

}  // namespace

namespace {

// A player's answer log that is there but cannot be read (an error while reading it, a header
// without a column) is named as that answer log, on stderr and on the page; the player's session
// figures stay.
TEST_F(PlayersCommand, NamesAnAnswerLogItCannotReadAndKeepsTheSessions) {
    const fs::path logs = m_dir.path() / "logs";
    fs::remove(logs / "p0001" / ANSWERS);
    fs::create_symlink("/proc/self/mem", logs / "p0001" / ANSWERS);
    // p0002's answer log without its seventh column, "kind".
    const std::string text = read_file(logs / "p0002" / ANSWERS);
    std::string answers;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        std::vector<std::string> fields =
            test_support::split_fields(text.substr(start, end - start));
        fields.erase(fields.begin() + 6);
        for (std::size_t i = 0; i < fields.size(); ++i) answers += (i > 0 ? "," : "") + fields[i];
        answers += "\r\n";
        start = end + 2;
    }
    write_file(logs / "p0002" / ANSWERS, answers);

    ASSERT_EQ(run({logs.string()}), REPORT_WRITTEN) << m_err;
    const std::string why = "답 기록 파일을 읽지 못해 답 하나하나의 모습은 넣지 않았습니다 (";
    EXPECT_NE(m_err.find(why + "읽는 중에 문제가 생겼습니다): " +
                         (logs / "p0001" / ANSWERS).string() + "\n"),
              std::string::npos)
        << m_err;
    EXPECT_NE(m_err.find(why + "머리글 줄에 없는 칸: kind): " +
                         (logs / "p0002" / ANSWERS).string() + "\n"),
              std::string::npos)
        << m_err;
    EXPECT_EQ(m_err.find("기록 파일을 읽을 수 없습니다"), std::string::npos) << m_err;

    const std::string page =
        read_file(m_dir.path() / "work" / "sorvel_58_proverb_meaning_sessions_overview.html");
    expect_in_order(page, {">김순자<", ">2회</span><span class=\"note\">지난 4주 4회", ">90%<",
                           "답 기록을 읽지 못함", ">박영호<",
                           ">1회</span><span class=\"note\">지난 4주 2회", "답 기록을 읽지 못함",
                           "김순자: 답 기록 파일을 읽지 못했습니다 (읽는 중에 문제가 생겼습니다)",
                           "박영호: 답 기록 파일을 읽지 못했습니다 (머리글 줄에 없는 칸: kind)"});
    // Only the records from before the list, which have no answer log, say they have none.
    const std::string none = "답 하나하나의 기록이 없음";
    EXPECT_EQ(page.find(none), page.rfind(none));
    EXPECT_NE(page.find(none), std::string::npos);
}

}  // namespace
