// The centre overview: every player of a device's players list on one page, each with when they
// last played, how often this week, and their share of right answers and of literal readings this
// week against the weeks before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/players/players_file.h"
#include "report/html_report.h"
#include "report/local_date_time.h"
#include "report/log_report.h"
#include "report/progress_summary.h"

namespace karubin::report {

// "The weeks before" this week: the four whole weeks (Monday to Sunday) before it.
inline constexpr int EARLIER_WEEKS = 4;

enum class OverviewRowKind {
    Player,      // on the list
    Removed,     // taken off the list; the records are kept
    Unlisted,    // a folder of records the list does not name (a players file that lost rows)
    BeforeList,  // the log folder's own logs, written before there was a players list
};

// A row as the caller finds it on disk or in the page's storage, before reading the records.
struct OverviewEntry {
    OverviewRowKind kind = OverviewRowKind::Player;
    std::string id;    // empty for BeforeList
    std::string name;  // as the players file holds it; empty for Unlisted and BeforeList
};

// The overview's rows in the order the page shows them: the list's players in the carer's order,
// then the removed ones, then folders of records the list does not name (in id order), then the
// records from before the list (when `records_before_list`). `folders` are the ids of the
// player folders found; an id the list names twice is shown once.
std::vector<OverviewEntry> overview_entries(const std::vector<family::Player>& players,
                                            const std::vector<std::string>& folders,
                                            bool records_before_list);

// Sessions and answers of one stretch of days.
struct PeriodFigures {
    long long sessions = 0;
    long long answers = 0;  // right and wrong, from the session log
    long long correct = 0;
    long long figurative = 0;  // questions whose literal reading is a trap (answer log)
    long long literal = 0;     // of those, answered with the literal reading
};

// A share this week against the weeks before: each only when it rests on at least
// MIN_PLOTTED_ANSWERS answers (a share of two answers would read as a leap).
struct ShareTrend {
    std::optional<int> this_week;  // percent
    std::optional<int> earlier;
    Trend trend = Trend::TooFew;  // Higher/Lower past SIMILAR_MARGIN_POINTS, else Similar
};

struct PlayerOverview {
    OverviewEntry entry;
    // Why the records could not be read (a file the system refused, not a session log); the row
    // then shows only this.
    std::string problem;
    // What stderr adds to `problem`: the columns a session log's header lacks.
    std::string problem_reason;
    // Why the answer log beside the session log could not be read, in Korean; the session
    // figures stay, the answers' share is left blank and the page says why.
    std::string answer_log_problem;
    long long sessions = 0;  // every session of the game, ever
    std::optional<LocalDateTime> last_played;
    PeriodFigures this_week;
    PeriodFigures earlier;  // the EARLIER_WEEKS weeks before this one
    bool has_answer_log = false;
    long long unread_rows = 0;  // session and answer rows left out (the player's report lists them)

    ShareTrend accuracy() const;
    ShareTrend literal_share() const;
};

struct CentreOverview {
    std::vector<PlayerOverview> rows;
    CalendarDate this_monday;  // the week "this week" means; it ends at the report's moment
    // The players file could not be wholly understood: what it said (one line per problem).
    bool players_file_damaged = false;
    std::vector<std::string> players_file_warnings;
};

// The figures of one row from its records (nullptr: none yet), counting only `game`'s sessions
// that start before `now`.
PlayerOverview gather_player_overview(const OverviewEntry& entry, LogSource* records,
                                      const std::string& game, const ReportIdentity& identity,
                                      const LocalDateTime& now);

// The overview page: one table, a row per player, every name escaped. `context.source_name`
// names the log folder in the footer.
std::string render_centre_overview(const CentreOverview& overview, const ReportContext& context);

// The records of one player as texts in memory (the page's storage).
struct PlayerLogTexts {
    std::string id;  // empty: the records from before the list
    std::string sessions;
    std::optional<std::string> answers;
};

// The whole overview from texts: the players file's text and each player's logs (players with
// no entry have no records yet). Player ids that are not of the game's form are left out.
std::string centre_overview_from_texts(std::string_view players_text,
                                       const std::vector<PlayerLogTexts>& logs,
                                       const ReportContext& context);

// One player's report from their logs held in memory, headed by their name from the players
// file's text (by the id when the list does not name them); nothing when the log holds no
// readable session, as report_from_log_text.
std::optional<std::string> player_report_from_texts(std::string_view players_text,
                                                    std::string_view player_id,
                                                    std::string_view session_text,
                                                    std::optional<std::string_view> answer_text,
                                                    ReportContext context);

// The name a player's report is headed with: the name on the list, or the id.
std::string player_heading_name(const std::vector<family::Player>& players, std::string_view id);

}  // namespace karubin::report
