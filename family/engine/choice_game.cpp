// The engine's rules: the state machine, the progress through the levels, scoring, the feedback
// countdown, the study progress and the logging session.
#include "family/engine/choice_game.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "family/engine/board_layout.h"
#include "family/engine/clear_colours.h"
#include "family/engine/player_records.h"
#include "family/engine/read_aloud_text.h"

namespace family {

namespace {

// The longest a message read by itself waits past its own time for the voice to finish: a
// voice that never says it has finished holds the game up this long at most.
constexpr int VOICE_WAIT_SECONDS = 15;

QuestionRandom seeded_random(const std::optional<std::uint64_t>& seed) {
    if (seed) return QuestionRandom(*seed);
    // Several words from the system's entropy source, spread over the generator's whole state.
    std::random_device device;
    std::seed_seq mixed{device(), device(), device(), device(),
                        device(), device(), device(), device()};
    return QuestionRandom(mixed);
}

EngineConfig with_records(EngineConfig config) {
    if (!config.records) throw std::invalid_argument("a game needs where its records are kept");
    return config;
}

// The loggers of the records of `player_id` ("" the records from before players): they format
// the rows, the host's records store them.
SessionLogger session_logger_of(const EngineConfig& config, const std::string& player_id,
                                SessionLogger::NowFunction now) {
    return SessionLogger(
        config.session_name,
        [records = config.records, player_id, game = config.session_name](const std::string& header,
                                                                          const std::string& row) {
            return records->add_session_row(player_id, game, header, row);
        },
        config.records->session_log_name(player_id, config.session_name), std::move(now));
}

AnswerLogger answer_logger_of(const EngineConfig& config, const std::string& player_id) {
    return AnswerLogger(
        config.session_name,
        [records = config.records, player_id, game = config.session_name](const std::string& header,
                                                                          const std::string& row) {
            return records->add_answer_row(player_id, game, header, row);
        },
        config.records->answer_log_name(player_id, config.session_name));
}

}  // namespace

ChoiceGame::ChoiceGame(EngineConfig config, GameContent content, SessionLogger::NowFunction now,
                       MonotonicNow monotonic)
    : m_config(with_records(std::move(config))),
      m_levels(std::move(content.levels)),
      m_texts(std::move(content.texts)),
      m_teaching(std::move(content.teaching)),
      m_random(seeded_random(m_config.question_seed)),
      m_now(now ? std::move(now) : SessionLogger::NowFunction(SessionLogger::Clock::now)),
      m_monotonic(monotonic ? std::move(monotonic) : MonotonicNow(MonotonicClock::now)),
      m_session_logger(session_logger_of(m_config, {}, m_now)),
      m_answer_logger(answer_logger_of(m_config, {})),
      m_feedback_color(m_config.colors.success),
      m_own_colors(m_config.colors),
      m_log_root(m_config.session_log_dir.empty() ? std::filesystem::path("session_logs")
                                                  : m_config.session_log_dir),
      m_player_texts(std::move(content.players)) {
    if (!m_levels) throw std::invalid_argument("a game needs its levels");
}

// --- Operations ---

void ChoiceGame::start_new_game() {
    if (m_state != GameState::MENU) return;
    if (asks_who_plays()) {
        open_chooser(false);
        return;
    }
    begin_game(0);
}

void ChoiceGame::begin_game(int level_index) {
    m_total_score = 0;
    m_total_trials = 0;
    start_level(level_index);
}

void ChoiceGame::resume_game() {
    if (m_state != GameState::MENU) return;
    if (resume_offered_to_choose()) {
        open_chooser(true);
        return;
    }
    const int level = resume_level();
    if (level < 2) return;
    begin_game(level - 1);
}

void ChoiceGame::apply_settings(const CarerSettings& settings) {
    m_device_settings = settings;
    // A player's own settings stay in force while they play.
    if (!m_player_has_settings) use_settings(settings);
    count_who_resumes();
}

void ChoiceGame::use_settings(const CarerSettings& settings) {
    m_settings = settings;
    m_config.colors = settings.clear_colours ? clearer_palette(m_own_colors) : m_own_colors;
    if (!settings.stop_button) forget_stop();
    if (settings.read_aloud == ReadAloud::OFF) {
        m_listen_focused = false;
        silence();
    }
    // Nobody's level is read while the players are still to choose who plays.
    const bool someone_plays = m_player.has_value() || !asks_who_plays();
    if (settings.resume && !m_level_reached_known && someone_plays) {
        m_level_reached_known = true;
        const LastAnswer last = m_config.records->last_answer(m_records_of, m_config.session_name);
        if (last.place) recall_last_answer(*last.place);
        if (last.complaint) warn(*last.complaint);
    }
}

void ChoiceGame::warn(const std::string& line) {
    if (m_warn) {
        m_warn(line);
    } else {
        m_unsaid.push_back(line);
    }
}

bool ChoiceGame::plays_with_resume(const Player& player) const {
    const SettingsFileReading own = m_config.records->own_settings(player.id);
    return own.found ? own.settings.resume : m_device_settings.resume;
}

void ChoiceGame::count_who_resumes() {
    // Read only while the question who is playing is asked at all.
    m_someone_resumes =
        asks_who_plays() && std::any_of(m_players.begin(), m_players.end(),
                                        [this](const Player& p) { return plays_with_resume(p); });
}

// --- Players ---

void ChoiceGame::set_players(const std::vector<Player>& players,
                             std::function<void(const std::string&)> warn) {
    m_warn = std::move(warn);
    if (m_warn) {
        for (const std::string& line : std::exchange(m_unsaid, {})) m_warn(line);
    }
    m_players = active_players(players);
    count_who_resumes();
    if (m_state == GameState::MENU || m_state == GameState::CHOOSE_PLAYER) {
        if (m_state == GameState::CHOOSE_PLAYER && !asks_who_plays()) m_state = GameState::MENU;
        if (m_state == GameState::CHOOSE_PLAYER) show_chooser_page(m_chooser_page);
        enter_menu_players();
    }
}

void ChoiceGame::enter_menu_players() {
    if (m_players.size() == 1) {
        // Read afresh when the list changed who it is or what they are called.
        if (!m_player || *m_player != m_players.front()) play_as(m_players.front());
    } else if (m_player || !m_records_of.empty()) {
        play_as(std::nullopt);
    }
}

void ChoiceGame::enter_menu() {
    m_state = GameState::MENU;
    enter_menu_players();
}

void ChoiceGame::play_as(const std::optional<Player>& player) {
    m_player = player;
    m_records_of = player ? player->id : std::string();
    m_session_logger = session_logger_of(m_config, m_records_of, m_now);
    m_answer_logger = answer_logger_of(m_config, m_records_of);
    m_level_reached = 0;
    m_level_reached_known = false;
    m_player_has_settings = false;
    CarerSettings settings = m_device_settings;
    if (player) {
        const SettingsFileReading reading = m_config.records->own_settings(player->id);
        if (reading.found) {
            for (const std::string& complaint : reading.complaints) warn(complaint);
            settings = reading.settings;
            m_player_has_settings = true;
        }
    }
    use_settings(settings);
}

void ChoiceGame::player_settings_changed(const std::string& player_id) {
    count_who_resumes();
    if (m_session_active || !m_player || m_player->id != player_id) return;
    play_as(m_player);
}

void ChoiceGame::open_chooser(bool resumes) {
    m_state = GameState::CHOOSE_PLAYER;
    m_chooser_resumes = resumes;
    m_held_choice.reset();
    m_chooser_page = 0;
    m_chooser_focus = 0;
}

void ChoiceGame::choose_player(int index) {
    if (m_state != GameState::CHOOSE_PLAYER) return;
    if (index < 0 || index >= static_cast<int>(m_players.size())) return;
    // Chosen now, the player would start at level 1: their level is not known yet.
    if (m_chooser_resumes && m_levels_pending) {
        m_held_choice = index;
        return;
    }
    m_held_choice.reset();
    play_as(m_players[static_cast<std::size_t>(index)]);
    const int level = m_chooser_resumes ? resume_level() : 0;
    // start_level leaves the chooser for the level's first screen.
    begin_game(std::max(level, 1) - 1);
}

void ChoiceGame::leave_chooser() {
    if (m_state != GameState::CHOOSE_PLAYER) return;
    m_held_choice.reset();
    enter_menu();
}

void ChoiceGame::set_levels_pending(bool pending) {
    m_levels_pending = pending;
    if (pending || !m_held_choice) return;
    const int index = *m_held_choice;
    m_held_choice.reset();
    choose_player(index);
}

void ChoiceGame::show_chooser_page(int page) {
    if (m_state != GameState::CHOOSE_PLAYER) return;
    // The button that turned the page keeps the ring while it shows; PLAYER stands for none.
    ChooserAction focused = ChooserAction::PLAYER;
    const std::vector<ChooserButton> before = chooser_buttons();
    if (m_chooser_focus >= 0 && m_chooser_focus < static_cast<int>(before.size())) {
        focused = before[static_cast<std::size_t>(m_chooser_focus)].action;
    }
    m_chooser_page = std::clamp(page, 0, chooser_page_count() - 1);
    const std::vector<ChooserButton> after = chooser_buttons();
    m_chooser_focus = 0;
    if (focused == ChooserAction::PLAYER) return;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].action == focused) m_chooser_focus = static_cast<int>(i);
    }
}

int ChoiceGame::chooser_page_count() const {
    const int per_page = std::max<int>(1, static_cast<int>(chooser_layout(m_config).names.size()));
    const int players = static_cast<int>(m_players.size());
    return std::max(1, (players + per_page - 1) / per_page);
}

std::vector<ChooserButton> ChoiceGame::chooser_buttons() const {
    const ChooserLayout layout = chooser_layout(m_config);
    const int per_page = static_cast<int>(layout.names.size());
    const int first = m_chooser_page * per_page;
    const int last = std::min(first + per_page, static_cast<int>(m_players.size()));
    std::vector<ChooserButton> buttons;
    for (int i = first; i < last; ++i) {
        buttons.push_back(
            {layout.names[static_cast<std::size_t>(i - first)], ChooserAction::PLAYER, i});
    }
    if (m_chooser_page > 0) buttons.push_back({layout.previous, ChooserAction::PREVIOUS, -1});
    buttons.push_back({layout.back, ChooserAction::BACK, -1});
    if (m_chooser_page + 1 < chooser_page_count()) {
        buttons.push_back({layout.next, ChooserAction::NEXT, -1});
    }
    return buttons;
}

void ChoiceGame::act_on_chooser_button(const ChooserButton& button) {
    switch (button.action) {
        case ChooserAction::PLAYER:
            choose_player(button.player);
            return;
        case ChooserAction::PREVIOUS:
            show_chooser_page(m_chooser_page - 1);
            return;
        case ChooserAction::NEXT:
            show_chooser_page(m_chooser_page + 1);
            return;
        case ChooserAction::BACK:
            leave_chooser();
            return;
    }
}

bool ChoiceGame::resume_offered_to_choose() const {
    return asks_who_plays() && !m_player && m_someone_resumes;
}

void ChoiceGame::recall_last_answer(const AnswerPlace& place) {
    m_level_reached_known = true;
    const int level_index = std::clamp(place.level, 1, level_count()) - 1;
    m_level_reached = level_after(place, questions_in_level(level_index));
}

int ChoiceGame::level_after(const AnswerPlace& place, int questions) const {
    const int level = std::clamp(place.level, 1, level_count());
    return place.question >= questions ? std::min(level + 1, level_count()) : level;
}

int ChoiceGame::questions_in_level(int level_index) const {
    QuestionRandom scratch;
    return static_cast<int>(m_levels->level_trials(level_index, scratch).size());
}

int ChoiceGame::resume_level() const {
    // Nobody's level while the players are still to choose who plays.
    if (asks_who_plays() && !m_player) return 0;
    return m_settings.resume && m_level_reached > 1 ? m_level_reached : 0;
}

std::optional<core::Rect> ChoiceGame::stop_button_rect() const {
    if (!m_settings.stop_button) return std::nullopt;
    if (m_state != GameState::PLAYING && m_state != GameState::FEEDBACK) return std::nullopt;
    return stop_button_area(m_config);
}

void ChoiceGame::ask_to_stop() {
    if (m_stop_asked || !stop_button_rect()) return;
    silence();
    m_stop_asked = true;
    m_stop_chosen = false;
    m_stop_asked_since = m_monotonic();
}

void ChoiceGame::confirm_stop() {
    if (!m_stop_asked) return;
    leave_game();
}

void ChoiceGame::cancel_stop() {
    if (!m_stop_asked) return;
    // The question's time does not count towards the answer's.
    if (m_answerable_since && m_stop_asked_since) {
        m_hidden_while_answerable +=
            m_monotonic() - std::max(*m_stop_asked_since, *m_answerable_since);
    }
    m_stop_asked = false;
    m_stop_asked_since.reset();
}

void ChoiceGame::forget_stop() {
    m_stop_focused = false;
    m_stop_asked = false;
    m_stop_asked_since.reset();
}

void ChoiceGame::set_voice(SpeechVoice* voice) {
    if (voice == m_voice) return;
    silence();
    m_voice = voice;
}

bool ChoiceGame::listen_offered() const {
    if (m_settings.read_aloud == ReadAloud::OFF || m_voice == nullptr) return false;
    if (m_state != GameState::PLAYING && m_state != GameState::FEEDBACK) return false;
    return m_voice->has_korean_voice() && !reading_text().empty();
}

std::optional<core::Rect> ChoiceGame::listen_button_rect() const {
    if (!listen_offered()) return std::nullopt;
    return listen_button_area(m_config, stop_button_rect().has_value());
}

std::string ChoiceGame::reading_text() const {
    if (m_state != GameState::PLAYING && m_state != GameState::FEEDBACK) return {};
    if (level_study_active()) {
        return study_screen_reading(m_study_screens[static_cast<std::size_t>(m_study_index)]);
    }
    if (m_trials.empty()) return {};
    return question_reading(current_trial(), m_study_phase);
}

void ChoiceGame::listen() {
    if (m_stop_asked || !listen_offered()) return;
    m_voice->speak(reading_text());
    m_voice_spoke = true;
}

void ChoiceGame::read_automatically(const std::string& text) {
    if (m_settings.read_aloud != ReadAloud::AUTOMATIC) return;
    if (text.empty()) {
        listen();
        return;
    }
    if (m_voice == nullptr || !m_voice->has_korean_voice()) return;
    m_voice->speak(text);
    m_voice_spoke = true;
}

void ChoiceGame::silence() {
    m_reading_message = false;
    if (m_voice == nullptr || !m_voice_spoke) return;
    m_voice->stop();
    m_voice_spoke = false;
}

bool ChoiceGame::waiting_for_voice() const {
    return m_reading_message && m_state == GameState::FEEDBACK && m_voice != nullptr &&
           m_voice->is_speaking() && m_voice_wait < VOICE_WAIT_SECONDS * m_config.fps;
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
    if (m_stop_asked) return;
    if (option_index < 0 || option_index >= static_cast<int>(m_option_rects.size())) return;
    // The ring marks the answer given, however it was chosen (keys, click, tap, the page).
    m_keyboard_focus_index = option_index;
    m_stop_focused = false;
    m_listen_focused = false;
    // The question's reading ends with the answer.
    silence();
    const bool is_correct = option_index == current_trial().correct_index;
    m_answered_index = option_index;
    m_answered_correctly = is_correct;
    log_answer(option_index, is_correct);
    ++m_total_trials;
    if (is_correct) {
        ++m_level_score;
        ++m_total_score;
        m_session_logger.increment("correct_actions");
        set_feedback(m_texts.correct.value, m_config.colors.success);
    } else {
        m_session_logger.increment("wrong_actions");
        set_feedback(wrong_message(option_index), m_config.colors.error);
    }
    m_session_logger.set_metric("score", m_total_score);
    m_pending_advance = true;
    m_state = GameState::FEEDBACK;
    read_automatically(message_reading(m_feedback_text));
    m_reading_message = m_settings.read_aloud == ReadAloud::AUTOMATIC && m_voice_spoke;
    m_voice_wait = 0;
}

void ChoiceGame::press() {
    if (m_stop_asked) {
        m_stop_chosen ? confirm_stop() : cancel_stop();
        return;
    }
    if (listen_focused()) {
        listen();
        return;
    }
    if (m_stop_focused && stop_button_rect()) {
        ask_to_stop();
        return;
    }
    switch (m_state) {
        case GameState::MENU:
            start_new_game();
            break;
        case GameState::CHOOSE_PLAYER: {
            const std::vector<ChooserButton> buttons = chooser_buttons();
            if (m_chooser_focus >= 0 && m_chooser_focus < static_cast<int>(buttons.size())) {
                act_on_chooser_button(buttons[static_cast<std::size_t>(m_chooser_focus)]);
            }
            break;
        }
        case GameState::PLAYING:
            if (level_study_active()) {
                ++m_study_index;
                start_answer_clock_if_answerable();
                read_automatically();
            } else if (m_study_phase) {
                m_study_phase = false;
                start_answer_clock_if_answerable();
                read_automatically();
            } else {
                answer(m_keyboard_focus_index);
            }
            break;
        case GameState::LEVEL_COMPLETE:
            next_level();
            break;
        case GameState::GAME_COMPLETE:
            enter_menu();
            break;
        case GameState::FEEDBACK:
            go_on();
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
    if (m_state == GameState::CHOOSE_PLAYER) {
        // As on the answers: the ring moves to the button pressed; a press beside them does
        // nothing.
        const std::vector<ChooserButton> buttons = chooser_buttons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (!buttons[i].rect.contains(position)) continue;
            m_chooser_focus = static_cast<int>(i);
            act_on_chooser_button(buttons[i]);
            return;
        }
        return;
    }
    if (m_state == GameState::MENU && menu_guide_area(m_config).contains(position)) {
        open_guide();
        return;
    }
    if (m_state == GameState::MENU && (resume_level() > 1 || resume_offered_to_choose()) &&
        menu_resume_area(m_config).contains(position)) {
        resume_game();
        return;
    }
    if (m_stop_asked) {
        const StopDialogLayout dialog = stop_dialog_layout(m_config);
        if (dialog.stop_button.contains(position)) confirm_stop();
        if (dialog.keep_button.contains(position)) cancel_stop();
        return;
    }
    if (const auto stop = stop_button_rect(); stop && stop->contains(position)) {
        ask_to_stop();
        return;
    }
    if (const auto listen_button = listen_button_rect();
        listen_button && listen_button->contains(position)) {
        listen();
        return;
    }
    if (m_state == GameState::FEEDBACK) {
        // Only the "다음" button answers a press while a message shows.
        if (awaiting_next() && next_button_rect().contains(position)) go_on();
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
    if (m_stop_asked) {
        if (direction == FocusDirection::LEFT) m_stop_chosen = true;
        if (direction == FocusDirection::RIGHT) m_stop_chosen = false;
        return;
    }
    if (m_state == GameState::CHOOSE_PLAYER) {
        std::vector<core::Rect> places;
        for (const ChooserButton& button : chooser_buttons()) places.push_back(button.rect);
        m_chooser_focus = move_rect_focus(places, m_chooser_focus, direction);
        return;
    }
    if (m_state != GameState::PLAYING) return;
    // The top bar's buttons are more places for the ring, found the same way as the answers;
    // a study screen or phase has no answers to move between.
    const bool studying = level_study_active() || m_study_phase;
    std::vector<core::Rect> places;
    if (!studying) places = m_option_rects;
    const int answers = static_cast<int>(places.size());
    int listen_index = -1;
    int stop_index = -1;
    if (const std::optional<core::Rect> listen_button = listen_button_rect()) {
        listen_index = static_cast<int>(places.size());
        places.push_back(*listen_button);
    }
    if (const std::optional<core::Rect> stop = stop_button_rect()) {
        stop_index = static_cast<int>(places.size());
        places.push_back(*stop);
    }
    const bool on_bar =
        (m_listen_focused && listen_index >= 0) || (m_stop_focused && stop_index >= 0);
    if (studying) {
        // Up reaches the top bar's buttons, down leaves them.
        if (direction == FocusDirection::DOWN) {
            m_listen_focused = false;
            m_stop_focused = false;
            return;
        }
        if (!on_bar) {
            if (direction == FocusDirection::UP && !places.empty()) {
                m_listen_focused = listen_index == 0;
                m_stop_focused = stop_index == 0;
            }
            return;
        }
    }
    if (places.empty()) return;
    int current = m_keyboard_focus_index;
    if (m_listen_focused && listen_index >= 0) current = listen_index;
    if (m_stop_focused && stop_index >= 0) current = stop_index;
    const int moved = move_rect_focus(places, current, direction);
    m_listen_focused = moved == listen_index;
    m_stop_focused = moved == stop_index;
    if (moved < answers) m_keyboard_focus_index = moved;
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
    silence();
    // A completed game's session was already written as "completed".
    finish_session("stopped");
    m_license_scroll_offset = 0;
    m_summary_lines.clear();
    clear_feedback();
    enter_menu();
}

void ChoiceGame::open_guide() {
    if (m_state == GameState::MENU) m_state = GameState::LICENSE;
}

void ChoiceGame::leave_guide() {
    if (m_state == GameState::LICENSE) m_state = GameState::MENU;
}

void ChoiceGame::leave_game() {
    if (m_state != GameState::PLAYING && m_state != GameState::FEEDBACK) return;
    // A message that waited for the player counts down on the menu like any other.
    m_awaiting_next = false;
    forget_stop();
    m_listen_focused = false;
    silence();
    finish_session("stopped");
    enter_menu();
}

void ChoiceGame::scroll_guide(int wheel_y) {
    if (m_state != GameState::LICENSE) return;
    // Widened: a wheel of INT_MIN must not overflow the offset.
    m_license_scroll_offset = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_license_scroll_offset) - wheel_y, 0,
                              std::numeric_limits<int>::max()));
}

void ChoiceGame::frame_passed() {
    // The message waits for the player's "다음", and while the player is asked whether to stop.
    if (m_feedback_timer <= 0 || awaiting_next() || m_stop_asked) return;
    // Read by itself, it also waits for the voice, so that the next question's reading does
    // not cut it short.
    if (m_feedback_timer == 1 && waiting_for_voice()) {
        ++m_voice_wait;
        return;
    }
    --m_feedback_timer;
    if (m_feedback_timer == 0 && m_state == GameState::FEEDBACK) advance_after_feedback();
}

void ChoiceGame::go_on() {
    if (!awaiting_next()) return;
    m_awaiting_next = false;
    m_feedback_timer = 0;
    advance_after_feedback();
}

void ChoiceGame::close() {
    silence();
    finish_session("stopped");
}

void ChoiceGame::page_hidden() {
    silence();
    if (!m_session_active) return;
    m_awaiting_next = false;
    forget_stop();
    m_listen_focused = false;
    finish_session("stopped");
    if (m_state != GameState::GAME_COMPLETE) enter_menu();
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

core::Rect ChoiceGame::next_button_rect() const {
    // Large enough for an unsteady hand, at the right of the board, which no answer overlaps:
    // beside the message rather than under it, as the board is short on small windows.
    constexpr int INSET = 16;
    const core::Rect board = m_board_rect;
    const int h = std::min(static_cast<int>(m_config.font_sizes.medium * 1.7), board.h - 2 * INSET);
    const int w = std::min(std::max(h * 3, 200), board.w / 3);
    return {board.right() - INSET - w, board.centery() - h / 2, w, h};
}

const std::string& ChoiceGame::instruction() const {
    if (m_study_phase) return m_texts.study_now.value;
    if (m_settings.messages) {
        if (const std::string* header =
                text_for_kind(m_teaching.header_by_question_kind, current_trial().kind)) {
            return *header;
        }
    }
    return m_texts.pick_answer.value;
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
    m_stop_focused = false;
    m_listen_focused = false;
    m_pending_advance = false;
    m_study_phase = !trial.study_text.empty();
    m_state = GameState::PLAYING;
    start_answer_clock_if_answerable();
    read_automatically();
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
        if (m_player) record.player = m_player->id;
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
        // Kept up to date whether or not the row can be written.
        m_level_reached = level_after({info.level, info.question}, info.total_questions);
        m_level_reached_known = true;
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
    switch (m_settings.feedback) {
        case FeedbackTiming::BRIEF:
            m_feedback_timer = m_config.feedback_duration;
            break;
        case FeedbackTiming::THREE_SECONDS:
            m_feedback_timer = 3 * m_config.fps;
            break;
        case FeedbackTiming::UNTIL_NEXT:
            // Held above 0 while the message waits, so that it shows until the player goes on.
            m_feedback_timer = std::max(1, m_config.feedback_duration);
            m_awaiting_next = true;
            break;
    }
}

std::string ChoiceGame::wrong_message(int option_index) const {
    const Trial& trial = current_trial();
    std::string message = m_texts.wrong.value;
    if (m_settings.messages) {
        const auto index = static_cast<std::size_t>(option_index);
        const std::string* by_kind = text_for_kind(m_teaching.wrong_by_question_kind, trial.kind);
        if (!by_kind && index < trial.option_kinds.size()) {
            by_kind = text_for_kind(m_teaching.wrong_by_chosen_kind, trial.option_kinds[index]);
        }
        if (by_kind) message = *by_kind;
    }
    if (m_settings.show_answer) {
        std::string answer = trial.answer;
        const auto right = static_cast<std::size_t>(trial.correct_index);
        if (answer.empty() && trial.correct_index >= 0 && right < trial.options.size()) {
            answer = trial.options[right];
        }
        if (!answer.empty()) {
            std::string naming = m_teaching.right_answer.value;
            const std::size_t slot = naming.find("{}");
            if (slot == std::string::npos) {
                naming += " " + answer;
            } else {
                naming.replace(slot, 2, answer);
            }
            message += "\n" + naming;
        }
    }
    return message;
}

void ChoiceGame::clear_feedback() {
    m_feedback_text.clear();
    m_feedback_timer = 0;
}

void ChoiceGame::advance_after_feedback() {
    m_awaiting_next = false;
    m_reading_message = false;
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
