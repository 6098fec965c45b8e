// Statistics of one game's answers for the progress report, gathered one answer at a time.
// Memory holds a few counters and four bytes per answer for telling copies apart, and the
// response times only of the sessions that may still be drawn.
#include "report/answer_summary.h"

#include <algorithm>

namespace karubin::report {

namespace {

constexpr int QUESTION_BITS = 8;
constexpr int DIGEST_BITS = 12;

std::uint32_t place_of(int level, int question) {
    return static_cast<std::uint32_t>(level) << QUESTION_BITS |
           static_cast<std::uint32_t>(question);
}

// The median of the kept times, halfway between the two middle ones for an even count (rounded
// down, and without adding the two: a time may be as long as a long long holds).
long long median(std::vector<long long> times) {
    const std::size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + static_cast<long>(middle), times.end());
    const long long upper = times[middle];
    if (times.size() % 2 == 1) return upper;
    const long long lower =
        *std::max_element(times.begin(), times.begin() + static_cast<long>(middle));
    return lower + (upper - lower) / 2;
}

}  // namespace

std::optional<int> percent_of(long long part, long long whole) {
    if (whole <= 0) return std::nullopt;
    return static_cast<int>((200 * part + whole) / (2 * whole));
}

const SessionAnswers* AnswerSummary::session(const LocalDateTime& started_at) const {
    for (const SessionAnswers& listed_session : listed) {
        if (listed_session.started_at == started_at) return &listed_session;
    }
    return nullptr;
}

AnswerSummaryBuilder::AnswerSummaryBuilder(std::string game, const AnswerTexts& texts)
    : m_game(std::move(game)), m_texts(texts) {}

void AnswerSummaryBuilder::drop_times(Session& session) {
    std::vector<long long>().swap(session.times);
    session.times_dropped = true;
}

void AnswerSummaryBuilder::skipped(const SkippedAnswer& row) {
    m_summary.skipped[static_cast<int>(row.problem)].add(row.row);
    ++m_summary.skipped_rows;
}

void AnswerSummaryBuilder::add(const AnswerRecord& answer) {
    if (answer.game != m_game) {
        ++m_summary.other_game_rows;
        return;
    }
    // A session's answers usually come one after another: the last one found is tried first.
    if (!m_last || m_last->first.first != answer.session_started_at ||
        m_last->first.second != answer.player) {
        m_last = &*m_sessions.try_emplace(Key{answer.session_started_at, answer.player}).first;
    }
    const Key& key = m_last->first;
    Session& session = m_last->second;

    // A question is answered once a session: the same place again is a copy of the row, or an
    // answer no game could have written.
    const std::uint32_t place = place_of(answer.level, answer.question);
    const std::uint32_t entry =
        place << DIGEST_BITS | static_cast<std::uint32_t>(answer.digest >> (64 - DIGEST_BITS));
    auto at = std::lower_bound(session.places.begin(), session.places.end(), place << DIGEST_BITS);
    if (at != session.places.end() && (*at >> DIGEST_BITS) == place) {
        if (std::binary_search(at, session.places.end(), entry)) {
            ++m_summary.duplicates;
        } else {
            m_summary.skipped[SECOND_ANSWER_PROBLEM].add(answer.row);
            ++m_summary.skipped_rows;
        }
        return;
    }
    session.places.insert(at, entry);

    SessionAnswers& figures = session.figures;
    if (figures.answers == 0) {
        figures.started_at = answer.session_started_at;
        figures.player = answer.player;
        ++m_summary.sessions;
    }
    ++figures.answers;
    figures.correct += answer.correct;
    figures.highest_level = std::max(figures.highest_level, answer.level);
    if (answer.kind == m_texts.figurative_question && !m_texts.literal_kind.empty()) {
        ++figures.figurative;
        ++m_summary.figurative;
        if (answer.chosen_kind == m_texts.literal_kind) {
            ++figures.literal;
            ++m_summary.literal;
        } else if (!answer.correct) {
            ++figures.other_wrong;
            ++m_summary.other_wrong;
        }
    }
    ++m_summary.answers;
    m_summary.correct += answer.correct;
    m_summary.highest_level = std::max(m_summary.highest_level, answer.level);

    KindTally& kind = m_kinds[answer.kind];
    ++kind.answers;
    kind.correct += answer.correct;
    ItemTally& item = m_items[answer.item];
    ++item.asked;
    item.missed += !answer.correct;

    // Response times: only a session that may still be among the latest plotted keeps them. A
    // session older than all of a full set never gets in, however many answers it gains.
    const bool full = m_plotted.size() == static_cast<std::size_t>(CHART_SESSIONS);
    if (full && key < *m_plotted.begin()) {
        if (!session.times_dropped) drop_times(session);
        return;
    }
    session.times.push_back(answer.response_ms);
    if (figures.answers == MIN_PLOTTED_ANSWERS) {
        m_plotted.insert(key);
        if (m_plotted.size() > static_cast<std::size_t>(CHART_SESSIONS)) {
            drop_times(m_sessions[*m_plotted.begin()]);
            m_plotted.erase(m_plotted.begin());
        }
    }
}

AnswerSummary AnswerSummaryBuilder::finish(const std::vector<LocalDateTime>& listed) const {
    AnswerSummary s = m_summary;
    for (const auto& [key, session] : m_sessions) {
        SessionAnswers figures = session.figures;
        if (m_plotted.count(key) > 0) {
            figures.median_ms = median(session.times);
            s.trend.push_back(figures);
        }
        if (std::find(listed.begin(), listed.end(), key.first) != listed.end()) {
            s.listed.push_back(figures);
        }
        if (figures.answers > 0) s.latest = figures;
    }
    if (!m_plotted.empty()) {
        const Key& oldest = *m_plotted.begin();
        for (auto it = m_sessions.upper_bound(oldest); it != m_sessions.end(); ++it) {
            if (it->second.figures.answers < MIN_PLOTTED_ANSWERS) {
                s.too_few.push_back(it->second.figures);
            }
        }
    } else {
        for (const auto& [key, session] : m_sessions) s.too_few.push_back(session.figures);
    }

    for (const QuestionKindName& name : m_texts.question_kinds) {
        auto found = m_kinds.find(name.kind);
        KindTally tally = found != m_kinds.end() ? found->second : KindTally{};
        tally.kind = name.kind;
        tally.label = name.label;
        s.kinds.push_back(tally);
    }
    std::vector<KindTally> others;
    for (const auto& entry : m_kinds) {
        const std::string& kind = entry.first;
        auto known = std::find_if(m_texts.question_kinds.begin(), m_texts.question_kinds.end(),
                                  [&](const QuestionKindName& name) { return name.kind == kind; });
        if (known != m_texts.question_kinds.end()) continue;
        others.push_back(entry.second);
        others.back().kind = kind;
        others.back().label = kind;
    }
    std::sort(others.begin(), others.end(),
              [](const KindTally& a, const KindTally& b) { return a.kind < b.kind; });
    s.kinds.insert(s.kinds.end(), others.begin(), others.end());

    std::vector<ItemTally> missed;
    for (const auto& [item, tally] : m_items) {
        if (tally.missed == 0) continue;
        missed.push_back(tally);
        missed.back().item = item;
    }
    // Most missed first; then the larger share missed, then the item's own order, so that the
    // page never depends on the order of a hash table.
    auto before = [](const ItemTally& a, const ItemTally& b) {
        if (a.missed != b.missed) return a.missed > b.missed;
        if (a.missed * b.asked != b.missed * a.asked)
            return a.missed * b.asked > b.missed * a.asked;
        return a.item < b.item;
    };
    const std::size_t shown = std::min<std::size_t>(missed.size(), MISSED_ITEMS);
    std::partial_sort(missed.begin(), missed.begin() + static_cast<long>(shown), missed.end(),
                      before);
    missed.resize(shown);
    for (ItemTally& item : missed) {
        for (const ItemNote& note : m_texts.notes) {
            if (note.item == item.item) item.note = note.note;
        }
    }
    s.most_missed = std::move(missed);
    return s;
}

}  // namespace karubin::report
