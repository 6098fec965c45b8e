// Statistics of one game's sessions for the progress report.
#include "report/progress_summary.h"

#include <algorithm>
#include <map>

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

std::string choose_game(const SessionLog& log, std::string_view preferred) {
    std::map<std::string, std::pair<int, std::size_t>> counts;  // game -> (sessions, first)
    for (std::size_t i = 0; i < log.sessions.size(); ++i) {
        const std::string& game = log.sessions[i].game;
        if (game == preferred) return game;
        auto [it, inserted] = counts.try_emplace(game, 0, i);
        ++it->second.first;
    }
    std::string chosen;
    int best_count = 0;
    std::size_t best_first = 0;
    for (const auto& [game, entry] : counts) {
        if (entry.first > best_count || (entry.first == best_count && entry.second < best_first)) {
            chosen = game;
            best_count = entry.first;
            best_first = entry.second;
        }
    }
    return chosen;
}

namespace {

std::vector<WeekTotal> weekly_totals(const std::vector<SessionRecord>& sessions) {
    std::vector<WeekTotal> weeks;
    if (sessions.empty()) return weeks;
    long first = days_since_epoch(week_start(sessions.front().started_at.date));
    long last = days_since_epoch(week_start(sessions.back().started_at.date));
    for (long day = first; day <= last; day += 7) weeks.push_back({date_from_days(day), 0, 0});
    for (const SessionRecord& session : sessions) {
        long monday = days_since_epoch(week_start(session.started_at.date));
        WeekTotal& week = weeks[static_cast<std::size_t>((monday - first) / 7)];
        week.seconds += std::max(0LL, session.duration_seconds);
        ++week.sessions;
    }
    return weeks;
}

std::optional<std::size_t> best_session(const std::vector<SessionRecord>& sessions) {
    auto pick = [&](int min_answers) -> std::optional<std::size_t> {
        // Higher share first, then more right answers, then the later session.
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const SessionRecord& s = sessions[i];
            if (answers(s) < min_answers) continue;
            if (!best) {
                best = i;
                continue;
            }
            const SessionRecord& b = sessions[*best];
            // Compare correct/answers exactly by cross-multiplying.
            long long lhs = s.correct_actions * answers(b);
            long long rhs = b.correct_actions * answers(s);
            if (lhs > rhs || (lhs == rhs && s.correct_actions >= b.correct_actions)) best = i;
        }
        return best;
    };
    auto best = pick(BEST_MIN_ANSWERS);
    return best ? best : pick(1);
}

Comparison compare_recent(const std::vector<SessionRecord>& sessions) {
    std::vector<const SessionRecord*> answered;
    for (const SessionRecord& session : sessions) {
        if (answers(session) > 0) answered.push_back(&session);
    }
    Comparison result;
    result.sessions_with_answers = static_cast<int>(answered.size());
    if (answered.size() < 4) return result;

    int recent = std::min<int>(RECENT_SESSIONS, result.sessions_with_answers / 2);
    int earlier = result.sessions_with_answers - recent;
    auto pooled = [](auto begin, auto end) {
        long long correct = 0;
        long long total = 0;
        for (auto it = begin; it != end; ++it) {
            correct += (*it)->correct_actions;
            total += answers(**it);
        }
        return *accuracy_percent(correct, total);
    };
    result.recent_sessions = recent;
    result.earlier_sessions = earlier;
    result.earlier_percent = pooled(answered.begin(), answered.begin() + earlier);
    result.recent_percent = pooled(answered.begin() + earlier, answered.end());
    int difference = result.recent_percent - result.earlier_percent;
    if (difference >= SIMILAR_MARGIN_POINTS) {
        result.trend = Trend::Higher;
    } else if (difference <= -SIMILAR_MARGIN_POINTS) {
        result.trend = Trend::Lower;
    } else {
        result.trend = Trend::Similar;
    }
    return result;
}

}  // namespace

ProgressSummary summarize(const SessionLog& log, const std::string& game) {
    ProgressSummary summary;
    summary.game = game;
    summary.skipped = log.skipped;
    summary.data_rows = log.data_rows;
    for (const SessionRecord& session : log.sessions) {
        if (session.game == game) {
            summary.sessions.push_back(session);
            continue;
        }
        auto other = std::find_if(summary.other_games.begin(), summary.other_games.end(),
                                  [&](const OtherGame& g) { return g.game == session.game; });
        if (other == summary.other_games.end()) {
            summary.other_games.push_back({session.game, {}});
            other = summary.other_games.end() - 1;
        }
        other->rows.push_back(session.row);
    }
    std::stable_sort(
        summary.sessions.begin(), summary.sessions.end(),
        [](const SessionRecord& a, const SessionRecord& b) { return a.started_at < b.started_at; });

    for (const SessionRecord& session : summary.sessions) {
        if (session.status == SessionStatus::Completed) {
            ++summary.completed_sessions;
        } else {
            ++summary.stopped_sessions;
        }
        summary.total_seconds += std::max(0LL, session.duration_seconds);
        summary.total_correct += session.correct_actions;
        summary.total_answers += answers(session);
    }
    summary.weeks = weekly_totals(summary.sessions);
    summary.best = best_session(summary.sessions);
    if (!summary.sessions.empty()) summary.latest = summary.sessions.size() - 1;
    summary.comparison = compare_recent(summary.sessions);
    return summary;
}

}  // namespace karubin::report
