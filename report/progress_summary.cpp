// Statistics of one game's sessions for the progress report, gathered one session at a time.
#include "report/progress_summary.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace karubin::report {

long long answers(const SessionRecord& session) {
    return static_cast<long long>(session.correct_actions) + session.wrong_actions;
}

std::optional<int> accuracy_percent(long long correct, long long total) {
    if (total <= 0) return std::nullopt;
    return static_cast<int>((200 * correct + total) / (2 * total));
}

std::optional<int> accuracy_percent(const SessionRecord& session) {
    return accuracy_percent(session.correct_actions, answers(session));
}

void RowList::add(int row) {
    if (first.size() < static_cast<std::size_t>(LISTED_ROWS)) first.push_back(row);
    ++count;
}

namespace {

// Keeps the `limit` greatest sessions by `key`, in ascending order; true when `session` was
// taken.
template <typename KeyOf>
bool keep_latest(std::vector<SessionRecord>& kept, std::size_t limit, const SessionRecord& session,
                 KeyOf key) {
    if (kept.size() == limit && key(session) < key(kept.front())) return false;
    auto at = std::upper_bound(
        kept.begin(), kept.end(), session,
        [&](const SessionRecord& a, const SessionRecord& b) { return key(a) < key(b); });
    kept.insert(at, session);
    if (kept.size() > limit) kept.erase(kept.begin());
    return true;
}

// True when `s` is a better session than `b`: a higher share of right answers, then more right
// answers, then the later one.
template <typename Key>
bool better(const SessionRecord& s, const SessionRecord& b, const Key& s_key, const Key& b_key) {
    // Compare correct/answers exactly by cross-multiplying.
    long long lhs = s.correct_actions * answers(b);
    long long rhs = b.correct_actions * answers(s);
    if (lhs != rhs) return lhs > rhs;
    if (s.correct_actions != b.correct_actions) return s.correct_actions > b.correct_actions;
    return s_key > b_key;
}

constexpr long DAYS_PER_WEEK = 7;

// Play time adds up without overflowing: a session may last as long as a clock put forward by
// centuries while it was played.
long long add_seconds(long long total, long long seconds) {
    return seconds > std::numeric_limits<long long>::max() - total
               ? std::numeric_limits<long long>::max()
               : total + seconds;
}

// Min-heaps of start keys: pushing one, and dropping those before `oldest`.
template <typename Key>
void push_key(std::vector<Key>& heap, const Key& key) {
    heap.push_back(key);
    std::push_heap(heap.begin(), heap.end(), std::greater<Key>());
}

template <typename Key>
void trim_keys(std::vector<Key>& heap, const Key& oldest) {
    while (!heap.empty() && heap.front() < oldest) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<Key>());
        heap.pop_back();
    }
}

}  // namespace

SummaryBuilder::SummaryBuilder(std::string game) {
    m_summary.game = std::move(game);
}

void SummaryBuilder::add(const SessionRecord& session) {
    if (session.game != m_summary.game) return;
    ProgressSummary& s = m_summary;
    const Key key = key_of(session);
    const bool first = s.session_count == 0;
    ++s.session_count;
    if (session.status == SessionStatus::Completed) {
        ++s.completed_sessions;
    } else {
        ++s.stopped_sessions;
    }
    const long long seconds = std::max(0LL, session.duration_seconds);
    s.total_seconds = add_seconds(s.total_seconds, seconds);
    s.total_correct += session.correct_actions;
    s.total_answers += answers(session);
    if (first || session.started_at.date < s.first_date) s.first_date = session.started_at.date;
    if (first || session.started_at.date > s.last_date) s.last_date = session.started_at.date;

    keep_latest(s.latest_sessions, TABLE_SESSIONS, session, key_of);

    auto heap_order = [](const Key& a, const Key& b) { return a > b; };  // smallest on top
    if (answers(session) > 0) {
        ++s.comparison.sessions_with_answers;
        if (keep_latest(s.latest_answered, CHART_SESSIONS, session, key_of) &&
            s.latest_answered.size() == static_cast<std::size_t>(CHART_SESSIONS)) {
            const Key oldest = key_of(s.latest_answered.front());
            while (!m_unanswered.empty() && m_unanswered.front() < oldest) {
                std::pop_heap(m_unanswered.begin(), m_unanswered.end(), heap_order);
                m_unanswered.pop_back();
            }
        }
        auto& best = answers(session) >= BEST_MIN_ANSWERS ? m_best_full : m_best_any;
        if (!best || better(session, *best, key, key_of(*best))) best = session;
    } else if (s.latest_answered.size() < static_cast<std::size_t>(CHART_SESSIONS) ||
               key_of(s.latest_answered.front()) < key) {
        m_unanswered.push_back(key);
        std::push_heap(m_unanswered.begin(), m_unanswered.end(), heap_order);
    }

    // The chart's sessions: enough answers to draw, and the later ones it leaves out.
    const bool plotted = answers(session) >= MIN_PLOTTED_ANSWERS;
    if (plotted) {
        if (keep_latest(s.latest_plotted, CHART_SESSIONS, session, key_of) &&
            s.latest_plotted.size() == static_cast<std::size_t>(CHART_SESSIONS)) {
            const Key oldest = key_of(s.latest_plotted.front());
            trim_keys(m_unplotted_empty, oldest);
            trim_keys(m_unplotted_few, oldest);
        }
    } else if (s.latest_plotted.size() < static_cast<std::size_t>(CHART_SESSIONS) ||
               key_of(s.latest_plotted.front()) < key) {
        push_key(answers(session) > 0 ? m_unplotted_few : m_unplotted_empty, key);
    }

    // Play time per week: only the latest CHART_WEEKS weeks are kept.
    const long monday = days_since_epoch(week_start(session.started_at.date));
    if (first || monday < m_first_monday) m_first_monday = monday;
    if (first || monday > m_last_monday) {
        m_last_monday = monday;
        const long oldest_shown = m_last_monday - DAYS_PER_WEEK * (CHART_WEEKS - 1);
        m_weeks.erase(m_weeks.begin(), m_weeks.lower_bound(oldest_shown));
    }
    if (monday >= m_last_monday - DAYS_PER_WEEK * (CHART_WEEKS - 1)) {
        WeekTotal& week = m_weeks[monday];
        week.seconds = add_seconds(week.seconds, seconds);
        ++week.sessions;
    }
}

ProgressSummary SummaryBuilder::finish() const {
    ProgressSummary s = m_summary;
    if (s.session_count == 0) return s;
    s.unanswered_among_latest = static_cast<long long>(m_unanswered.size());
    s.latest = s.latest_answered.empty() ? s.latest_sessions.back() : s.latest_answered.back();
    // Those left out of the chart: only the ones after its oldest point (all, without points).
    std::optional<Key> oldest;
    if (!s.latest_plotted.empty()) oldest = key_of(s.latest_plotted.front());
    for (const Key& key : m_unplotted_empty) s.unanswered_among_plotted += !oldest || *oldest < key;
    std::vector<Key> few;
    for (const Key& key : m_unplotted_few) {
        if (!oldest || *oldest < key) few.push_back(key);
    }
    std::sort(few.begin(), few.end());
    for (const Key& key : few) s.too_few_among_plotted.push_back(key.started_at);
    s.best = m_best_full ? m_best_full : m_best_any;

    s.week_span = (m_last_monday - m_first_monday) / DAYS_PER_WEEK + 1;
    long from = std::max(m_first_monday, m_last_monday - DAYS_PER_WEEK * (CHART_WEEKS - 1));
    for (long monday = from; monday <= m_last_monday; monday += DAYS_PER_WEEK) {
        auto found = m_weeks.find(monday);
        s.weeks.push_back(found != m_weeks.end() ? found->second
                                                 : WeekTotal{date_from_days(monday), 0, 0});
        s.weeks.back().monday = date_from_days(monday);
    }

    // The latest sessions with answers against all those before them, pooled by answers.
    Comparison& c = s.comparison;
    if (c.sessions_with_answers < 4) return s;
    c.recent_sessions =
        static_cast<int>(std::min<long long>(RECENT_SESSIONS, c.sessions_with_answers / 2));
    c.earlier_sessions = c.sessions_with_answers - c.recent_sessions;
    long long recent_correct = 0;
    long long recent_answers = 0;
    for (auto it = s.latest_answered.end() - c.recent_sessions; it != s.latest_answered.end();
         ++it) {
        recent_correct += it->correct_actions;
        recent_answers += answers(*it);
    }
    c.recent_percent = *accuracy_percent(recent_correct, recent_answers);
    c.earlier_percent =
        *accuracy_percent(s.total_correct - recent_correct, s.total_answers - recent_answers);
    int difference = c.recent_percent - c.earlier_percent;
    if (difference >= SIMILAR_MARGIN_POINTS) {
        c.trend = Trend::Higher;
    } else if (difference <= -SIMILAR_MARGIN_POINTS) {
        c.trend = Trend::Lower;
    } else {
        c.trend = Trend::Similar;
    }
    return s;
}

void GameCensus::add(const SessionRecord& session) {
    auto [it, inserted] = m_index.try_emplace(session.game, m_games.size());
    if (inserted) m_games.push_back({session.game, {}});
    m_games[it->second].rows.add(session.row);
}

std::string GameCensus::choose(std::string_view preferred) const {
    if (m_index.count(std::string(preferred)) > 0) return std::string(preferred);
    const OtherGame* chosen = nullptr;
    for (const OtherGame& game : m_games) {
        if (!chosen || game.rows.count > chosen->rows.count) chosen = &game;
    }
    return chosen ? chosen->game : std::string();
}

std::vector<OtherGame> GameCensus::others(const std::string& game) const {
    std::vector<OtherGame> result;
    for (const OtherGame& other : m_games) {
        if (other.game != game) result.push_back(other);
    }
    return result;
}

void SkippedRows::add(const SkippedRow& row) {
    m_rows[row.problem].add(row.row);
    ++m_count;
}

std::string choose_game(const SessionLog& log, std::string_view preferred) {
    GameCensus census;
    for (const SessionRecord& session : log.sessions) census.add(session);
    return census.choose(preferred);
}

ProgressSummary summarize(const SessionLog& log, const std::string& game) {
    SummaryBuilder builder(game);
    GameCensus census;
    for (const SessionRecord& session : log.sessions) {
        builder.add(session);
        census.add(session);
    }
    SkippedRows skipped;
    for (const SkippedRow& row : log.skipped) skipped.add(row);
    ProgressSummary summary = builder.finish();
    summary.other_games = census.others(game);
    summary.skipped = skipped.by_problem();
    summary.skipped_rows = skipped.count();
    summary.data_rows = log.data_rows;
    return summary;
}

}  // namespace karubin::report
