// The engine's rules: the state machine, the progress through the levels, scoring, the feedback
// countdown, the study progress and the logging session.
#include "family/engine/choice_game.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "family/engine/board_layout.h"

namespace family {

namespace {

QuestionRandom seeded_random(const std::optional<std::uint64_t>& seed) {
    if (seed) return QuestionRandom(*seed);
    // Several words from the system's entropy source, spread over the generator's whole state.
    std::random_device device;
    std::seed_seq mixed{device(), device(), device(), device(),
                        device(), device(), device(), device()};
    return QuestionRandom(mixed);
}

}  // namespace

ChoiceGame::ChoiceGame(EngineConfig config, GameContent content, SessionLogger::NowFunction now,
                       MonotonicNow monotonic)
    : m_config(std::move(config)),
      m_levels(std::move(content.levels)),
      m_texts(std::move(content.texts)),
      m_random(seeded_random(m_config.question_seed)),
      m_now(now ? std::move(now) : SessionLogger::NowFunction(SessionLogger::Clock::now)),
      m_monotonic(monotonic ? std::move(monotonic) : MonotonicNow(MonotonicClock::now)),
      m_session_logger(m_config.session_name, m_config.session_log_dir, m_now),
      m_answer_logger(m_config.session_name, m_session_logger.log_dir()),
      m_feedback_color(m_config.colors.success) {
    if (!m_levels) throw std::invalid_argument("a game needs its levels");
}

// --- Operations ---

void ChoiceGame::start_new_game() {
    if (m_state != GameState::MENU) return;
    m_total_score = 0;
    m_total_trials = 0;
    start_level(0);
}

void ChoiceGame::apply_settings(const CarerSettings& settings) {
    m_settings = settings;
}

void ChoiceGame::start_new_game_by_page() {
    if (m_state != GameState::MENU) return;
    m_license_scroll_offset = 0;
    m_summary_lines.clear();
    clear_feedback();
    start_new_game();
}

void ChoiceGame::answer(int option_index) {
    if (m_state != GameState::PLAYING || m_study_phase || level_study_active()) return;
    if (option_index < 0 || option_index >= static_cast<int>(m_option_rects.size())) return;
    // The ring marks the answer given, however it was chosen (keys, click, tap, the page).
    m_keyboard_focus_index = option_index;
    const bool is_correct = option_index == current_trial().correct_index;
    log_answer(option_index, is_correct);
    ++m_total_trials;
    if (is_correct) {
        ++m_level_score;
        ++m_total_score;
        m_session_logger.increment("correct_actions");
        set_feedback(m_texts.correct.value, m_config.colors.success);
    } else {
        m_session_logger.increment("wrong_actions");
        set_feedback(m_texts.wrong.value, m_config.colors.error);
    }
    m_session_logger.set_metric("score", m_total_score);
    m_pending_advance = true;
    m_state = GameState::FEEDBACK;
}

void ChoiceGame::press() {
    switch (m_state) {
        case GameState::MENU:
            start_new_game();
            break;
        case GameState::PLAYING:
            if (level_study_active()) {
                ++m_study_index;
                start_answer_clock_if_answerable();
            } else if (m_study_phase) {
                m_study_phase = false;
                start_answer_clock_if_answerable();
            } else {
                answer(m_keyboard_focus_index);
            }
            break;
        case GameState::LEVEL_COMPLETE:
            next_level();
            break;
        case GameState::GAME_COMPLETE:
            m_state = GameState::MENU;
            break;
        default:
            break;  // the guide is left by Escape or a press at a position only
    }
}

void ChoiceGame::press_at(core::Point position) {
    if (m_state == GameState::LICENSE) {
        m_state = GameState::MENU;
        return;
    }
    if (m_state == GameState::MENU && menu_guide_area(m_config).contains(position)) {
        open_guide();
        return;
    }
    if (m_state != GameState::PLAYING || level_study_active() || m_study_phase) {
        press();
        return;
    }
    for (std::size_t i = 0; i < m_option_rects.size(); ++i) {
        if (m_option_rects[i].contains(position)) {
            answer(static_cast<int>(i));
            return;
        }
    }
}

void ChoiceGame::move_focus(FocusDirection direction) {
    if (m_state != GameState::PLAYING || level_study_active() || m_study_phase) return;
    m_keyboard_focus_index = move_rect_focus(m_option_rects, m_keyboard_focus_index, direction);
}

void ChoiceGame::next_level() {
    if (m_state != GameState::LEVEL_COMPLETE) return;
    start_level(m_level_index + 1);
}

void ChoiceGame::back_to_menu() {
    if (m_state != GameState::LEVEL_COMPLETE && m_state != GameState::GAME_COMPLETE &&
        m_state != GameState::LICENSE) {
        return;
    }
    // A completed game's session was already written as "completed".
    finish_session("stopped");
    m_license_scroll_offset = 0;
    m_summary_lines.clear();
    clear_feedback();
    m_state = GameState::MENU;
}

void ChoiceGame::open_guide() {
    if (m_state == GameState::MENU) m_state = GameState::LICENSE;
}

void ChoiceGame::leave_guide() {
    if (m_state == GameState::LICENSE) m_state = GameState::MENU;
}

void ChoiceGame::leave_game() {
    if (m_state != GameState::PLAYING && m_state != GameState::FEEDBACK) return;
    finish_session("stopped");
    m_state = GameState::MENU;
}

void ChoiceGame::scroll_guide(int wheel_y) {
    if (m_state != GameState::LICENSE) return;
    // Widened: a wheel of INT_MIN must not overflow the offset.
    m_license_scroll_offset = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_license_scroll_offset) - wheel_y, 0,
                              std::numeric_limits<int>::max()));
}

void ChoiceGame::frame_passed() {
    if (m_feedback_timer <= 0) return;
    --m_feedback_timer;
    if (m_feedback_timer == 0 && m_state == GameState::FEEDBACK) advance_after_feedback();
}

void ChoiceGame::close() {
    finish_session("stopped");
}

void ChoiceGame::page_hidden() {
    if (!m_session_active) return;
    finish_session("stopped");
    if (m_state != GameState::GAME_COMPLETE) m_state = GameState::MENU;
}

void ChoiceGame::screen_hidden() {
    if (!m_hidden_since) m_hidden_since = m_monotonic();
}

void ChoiceGame::screen_shown() {
    if (!m_hidden_since) return;
    const MonotonicClock::time_point now = m_monotonic();
    // Only the part after the question began to accept an answer counts against it.
    if (m_answerable_since) {
        m_hidden_while_answerable += now - std::max(*m_hidden_since, *m_answerable_since);
    }
    m_hidden_since.reset();
}

// --- Reading ---

std::string ChoiceGame::total_summary_line() const {
    return m_texts.total_score_line.value + " " + std::to_string(m_total_score) + " / " +
           std::to_string(m_total_trials);
}

const Trial& ChoiceGame::current_trial() const {
    static const Trial NO_TRIAL;
    if (m_trials.empty()) return NO_TRIAL;
    return m_trials[static_cast<std::size_t>(m_question_index)];
}

LevelInfo ChoiceGame::level_info() const {
    return {m_level_index + 1, m_question_index + 1, static_cast<int>(m_trials.size()),
            m_level_score};
}

bool ChoiceGame::level_study_active() const {
    return !m_study_screens.empty() && m_study_index < static_cast<int>(m_study_screens.size());
}

// --- Steps ---

void ChoiceGame::start_level(int level_index) {
    ensure_session_started();
    m_trials = m_levels->level_trials(level_index, m_random);
    if (m_trials.empty()) throw std::logic_error("a level without questions");
    m_level_index = level_index;
    m_question_index = 0;
    m_level_score = 0;
    m_study_screens = m_levels->study_screens(level_index);
    m_study_index = 0;
    prepare_trial();
}

void ChoiceGame::prepare_trial() {
    const Trial& trial = current_trial();
    const int prompt_lines =
        static_cast<int>(std::count(trial.prompt.begin(), trial.prompt.end(), '\n')) + 1;
    BoardLayout layout =
        layout_board(m_config, static_cast<int>(trial.options.size()), prompt_lines);
    m_board_rect = layout.board_rect;
    m_prompt_rect = layout.prompt_rect;
    m_option_rects = std::move(layout.option_rects);
    m_keyboard_focus_index = 0;
    m_pending_advance = false;
    m_study_phase = !trial.study_text.empty();
    m_state = GameState::PLAYING;
    start_answer_clock_if_answerable();
}

void ChoiceGame::start_answer_clock_if_answerable() {
    if (m_state != GameState::PLAYING || m_study_phase || level_study_active()) return;
    m_answerable_since = m_monotonic();
    m_hidden_while_answerable = {};
}

long long ChoiceGame::response_ms(MonotonicClock::time_point now) const {
    if (!m_answerable_since) return 0;
    MonotonicClock::duration hidden = m_hidden_while_answerable;
    // Answered while out of sight (an event that waited in the queue): up to now.
    if (m_hidden_since) hidden += now - std::max(*m_hidden_since, *m_answerable_since);
    const auto shown =
        std::chrono::floor<std::chrono::milliseconds>(now - *m_answerable_since - hidden);
    return std::max<long long>(0, shown.count());
}

void ChoiceGame::log_answer(int option_index, bool is_correct) {
    ++m_logged_answers;
    std::optional<SessionLogFailure> failure;
    try {
        const Trial& trial = current_trial();
        const LevelInfo info = level_info();
        AnswerRecord record;
        record.session_started_at = m_session_logger.started_at();
        record.answered_at = m_now();
        record.level = info.level;
        record.question = info.question;
        record.kind = trial.kind;
        record.item = trial.item;
        record.chosen = option_index + 1;
        const auto index = static_cast<std::size_t>(option_index);
        if (index < trial.option_kinds.size()) record.chosen_kind = trial.option_kinds[index];
        record.correct = is_correct;
        record.response_ms = response_ms(m_monotonic());
        failure = m_answer_logger.append(record);
    } catch (...) {
        // A clock or memory that fails loses this row only; it is told like any other.
        failure = failure_of_current_exception(m_answer_logger.log_file_path());
    }
    m_answerable_since.reset();
    if (failure) m_record_failure = std::move(failure);
}

void ChoiceGame::set_feedback(const std::string& message, core::Color color) {
    m_feedback_text = message;
    m_feedback_color = color;
    m_feedback_timer = m_config.feedback_duration;
}

void ChoiceGame::clear_feedback() {
    m_feedback_text.clear();
    m_feedback_timer = 0;
}

void ChoiceGame::advance_after_feedback() {
    if (!m_pending_advance) {
        m_state = GameState::PLAYING;
        return;
    }
    if (m_question_index + 1 < static_cast<int>(m_trials.size())) {
        ++m_question_index;
        prepare_trial();
        return;
    }
    m_summary_lines = {m_texts.level_score_line.value + " " + std::to_string(m_level_score) +
                       " / " + std::to_string(m_trials.size())};
    if (m_level_index + 1 >= m_levels->level_count()) {
        m_state = GameState::GAME_COMPLETE;
        finish_session("completed");
    } else {
        m_state = GameState::LEVEL_COMPLETE;
    }
}

void ChoiceGame::ensure_session_started() {
    if (m_session_active) return;
    if (auto failure = m_session_logger.start(m_texts.language.value)) {
        m_record_failure = std::move(failure);
    }
    // Open exactly when the logger opened one: a session that could not open is not finished.
    m_session_active = m_session_logger.active();
}

void ChoiceGame::finish_session(const std::string& status) {
    if (!m_session_active) return;
    m_session_active = false;
    if (auto failure = m_session_logger.finish(status)) m_record_failure = std::move(failure);
    ++m_finished_sessions;
}

}  // namespace family
