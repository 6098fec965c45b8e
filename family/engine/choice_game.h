// ChoiceGame: the rules of the family's four-choice engine. It holds the game's state, the
// progress through the levels and their scores, the feedback countdown, the study progress and
// the logging session, and changes them only through the operations below; it knows no window, no
// SDL and no font, so hosts, the page overlay and tests drive the very same rules.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/color.h"
#include "core/rect.h"
#include "family/engine/engine_config.h"
#include "family/engine/focus_movement.h"
#include "family/engine/game_state.h"
#include "family/engine/level_source.h"
#include "family/logging/answer_log_tail.h"
#include "family/logging/answer_logger.h"
#include "family/logging/session_logger.h"
#include "family/players/players_file.h"
#include "family/settings/carer_settings.h"
#include "family/speech/speech_voice.h"

namespace family {

// What a button of the question who is playing does.
enum class ChooserAction { PLAYER, PREVIOUS, BACK, NEXT };

// One button of the question who is playing, as it shows on the page of names on screen.
struct ChooserButton {
    core::Rect rect;
    ChooserAction action = ChooserAction::BACK;
    int player = -1;  // for PLAYER: the index into players()
    friend bool operator==(const ChooserButton&, const ChooserButton&) = default;
};

class ChoiceGame final {
public:
    using MonotonicClock = std::chrono::steady_clock;
    using MonotonicNow = std::function<MonotonicClock::time_point()>;

    // `content` must hold its levels and `config` the records (config.records) the players'
    // settings and last answers are read from and the log rows stored in. `now` is the wall clock
    // of the logs' times; `monotonic` times the answers, unaffected by the wall clock being set.
    ChoiceGame(EngineConfig config, GameContent content,
               SessionLogger::NowFunction now = SessionLogger::Clock::now,
               MonotonicNow monotonic = MonotonicClock::now);
    ~ChoiceGame() = default;
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // --- Operations. Each does nothing in a state where it does not apply. ---

    // From the menu: totals to 0, level 1 with a new logging session. A message still counting
    // down from a game left during its feedback stays until it runs out. With two players or
    // more, the question who is playing comes first.
    void start_new_game();
    // The page's start button: as start_new_game(), but the screen starts clean (no message,
    // summary or guide position left over).
    void start_new_game_by_page();
    // Answers option `option_index` of the question on screen; the focus moves to it.
    void answer(int option_index);
    // Space or Return: start, answer the focused button, go on from a study screen or summary.
    void press();
    // A click or tap at a screen position: like press(), but answers the button under it, opens
    // the guide from the menu's guide line, and leaves the guide.
    void press_at(core::Point position);
    void move_focus(FocusDirection direction);
    // From a level's summary: the next level.
    void next_level();
    // From a summary or the guide, by the page's button: the menu; an unfinished game's
    // session ends "stopped".
    void back_to_menu();
    void open_guide();
    void leave_guide();
    // Escape during a question: the session ends "stopped" and the menu shows.
    void leave_game();
    // A mouse wheel turned on the guide (positive is away from the player, towards the top).
    void scroll_guide(int wheel_y);
    // One frame passed: the feedback countdown, and when it runs out the next question or screen.
    // A message that waits for the player does not count down.
    void frame_passed();
    // The "다음" button of a message that waits for the player: the next question or screen.
    void go_on();
    // The window closed or the program is ending: an open session ends "stopped".
    void close();
    // The page is being hidden or left: an open game ends "stopped" and, unless it had just
    // completed, the menu shows when the page comes back.
    void page_hidden();
    // The window was minimised or hidden, or the page went out of sight, and is back: time out
    // of sight does not count towards an answer's response time. Repeats change nothing.
    void screen_hidden();
    void screen_shown();
    // The carer's settings, from the settings file, the page's storage or the settings screen.
    // They take effect from the next thing the player sees; a game in play keeps its questions.
    // Turning `resume` on reads the answer log's last row once, unless an answer was given since.
    void apply_settings(const CarerSettings& settings);
    // The last answer of the game's record where the host keeps it elsewhere than in the log
    // file (the page's storage): the level reached is counted from it.
    void recall_last_answer(const AnswerPlace& place);
    // From the menu, when it offers to go on (resume_level() > 1): totals to 0 and a new logging
    // session at that level. With two players or more, when it offers to go on without a level:
    // the question who is playing, then the level that player reached when `resume` is on for
    // them (else level 1).
    void resume_game();

    // --- Players ---
    // The carer's list of players (removed ones are kept on the list but never offered). With
    // none active, the game plays as it always did: records in the log folder itself. With one,
    // that player plays without being asked: records in their folder, their own settings file
    // when they have one, their level reached. With two or more, starting a game asks who is
    // playing first. A game in play goes on as it is; the list counts from the menu on.
    // `warn` gets one line for each thing a player's own settings file holds that is not
    // understood, when it is read, and for an answer log no level can be read from; lines that
    // came before any `warn` was given go to the first one.
    void set_players(const std::vector<Player>& players,
                     std::function<void(const std::string&)> warn = {});
    // While asking who is playing: plays as players()[index] and starts the game asked for.
    // When the game asked for goes on at the player's level and the host has not yet read the
    // players' levels (levels_pending), the choice is kept and carried out once they are read.
    void choose_player(int index);
    // The host keeps the players' records elsewhere and is still reading the levels they
    // reached (the page's storage answers later than a file). A desktop never is.
    void set_levels_pending(bool pending);
    // A choice is kept until the players' levels are read (the chooser says so meanwhile).
    bool choice_waits_for_levels() const { return m_held_choice.has_value(); }
    // While asking who is playing: the menu (Escape, "돌아가기").
    void leave_chooser();
    // While asking who is playing: another page of names; the focus stays on the button that
    // turned the page while it shows, else it goes to the first name.
    void show_chooser_page(int page);
    // The player whose settings file changed (the carer saved it): it is read again now when
    // that player is playing or about to.
    void player_settings_changed(const std::string& player_id);
    // The stop button: asks whether to stop, with going on chosen. Then press(), move_focus
    // (left and right), press_at on one of the two buttons, or one of the two below answers.
    void ask_to_stop();
    // Stops as Escape does (the session ends "stopped", the menu shows) or goes on where the
    // game was, the message's time and the answer's clock having waited.
    void confirm_stop();
    void cancel_stop();
    // The voice the questions are read with, which must outlive the engine or be replaced
    // first (not owned; nullptr: none). What the previous voice said stops.
    void set_voice(SpeechVoice* voice);
    // The "듣기" button or its key: reads the question or study screen on screen aloud; pressed
    // again, it reads it again from the start. Nothing while it is not offered or the player is
    // asked whether to stop.
    void listen();

    // --- What the screens, hosts and overlay read. ---
    // The log folder the players' folders and the players file are in (the game's own).
    const std::filesystem::path& log_folder() const { return m_log_root; }
    // The players offered, in the carer's order (removed ones left out).
    const std::vector<Player>& players() const { return m_players; }
    // Who plays now: the only player, or the one chosen until the game ends. None without
    // players, and with two or more on the menu.
    const std::optional<Player>& player() const { return m_player; }
    // The device's settings, as last applied; a player's own replace them while they play.
    const CarerSettings& device_settings() const { return m_device_settings; }
    // The question who is playing: the page of names shown, how many pages, its buttons (names
    // first, in order, then "이전" on pages after the first, "돌아가기", "다음" on pages before
    // the last), and the focused one (an index into chooser_buttons()).
    int chooser_page() const { return m_chooser_page; }
    int chooser_page_count() const;
    std::vector<ChooserButton> chooser_buttons() const;
    int chooser_focus() const { return m_chooser_focus; }
    const PlayerTexts& player_texts() const { return m_player_texts; }
    // The menu offers to go on without naming a level: two players or more, none chosen yet,
    // and `resume` on for at least one of them (each player's own settings file when they have
    // one, else the device's settings: the same setting that then decides their level).
    bool resume_offered_to_choose() const;
    // The level the menu offers to go on at: the level of the record's last answer, or the one
    // after it when that answer was its level's last question, at most the last level. 0 when
    // `resume` is off, there is no answer, or the level is the first.
    int resume_level() const;
    // The stop button while a question or study screen shows with `stop_button` on.
    std::optional<core::Rect> stop_button_rect() const;
    // The focus is on the stop button (the ring is drawn around it, a press asks).
    bool stop_focused() const { return m_stop_focused; }
    // The question whether to stop shows; its focused button (true: stop, false: go on).
    bool stop_asked() const { return m_stop_asked; }
    bool stop_chosen() const { return m_stop_chosen; }
    // Reading aloud is offered: the setting is not off, the voice has a Korean voice, and a
    // question or study screen shows.
    bool listen_offered() const;
    // The "듣기" button in the top bar, left of the stop button, while reading is offered.
    std::optional<core::Rect> listen_button_rect() const;
    // The focus is on the "듣기" button (a press reads).
    bool listen_focused() const { return m_listen_focused && listen_button_rect().has_value(); }
    // The voice set, or nullptr.
    SpeechVoice* voice() const { return m_voice; }
    // What listen() reads now; empty where nothing can be read.
    std::string reading_text() const;
    const EngineConfig& config() const { return m_config; }
    const EngineTexts& texts() const { return m_texts; }
    const TeachingTexts& teaching_texts() const { return m_teaching; }
    const CarerSettings& settings() const { return m_settings; }
    GameState state() const { return m_state; }
    int feedback_timer() const { return m_feedback_timer; }
    const std::string& feedback_text() const { return m_feedback_text; }
    core::Color feedback_color() const { return m_feedback_color; }
    const std::vector<std::string>& summary_lines() const { return m_summary_lines; }
    // The message after an answer waits for the player's "다음" (a setting).
    bool awaiting_next() const { return m_awaiting_next && m_state == GameState::FEEDBACK; }
    // Where the "다음" button is while the message waits: at the right of the question board.
    core::Rect next_button_rect() const;
    // The answer whose message shows, and whether it was right (-1 before any answer).
    int answered_index() const { return m_answered_index; }
    bool answered_correctly() const { return m_answered_correctly; }
    // The top bar's instruction for the question on screen.
    const std::string& instruction() const;
    // The game-complete screen's line with the totals.
    std::string total_summary_line() const;
    int total_score() const { return m_total_score; }
    int total_trials() const { return m_total_trials; }
    int license_scroll_offset() const { return m_license_scroll_offset; }

    // The question on screen (an empty one before the first level) and the level's progress.
    const Trial& current_trial() const;
    LevelInfo level_info() const;
    int level_count() const { return m_levels->level_count(); }
    core::Rect board_rect() const { return m_board_rect; }
    core::Rect prompt_rect() const { return m_prompt_rect; }
    const std::vector<core::Rect>& option_rects() const { return m_option_rects; }
    int keyboard_focus_index() const { return m_keyboard_focus_index; }

    // A question with a study text opens in its study phase; a level may open with study screens.
    bool study_phase() const { return m_study_phase; }
    bool level_study_active() const;
    const std::vector<StudyScreen>& study_screens() const { return m_study_screens; }
    int study_index() const { return m_study_index; }

    bool session_active() const { return m_session_active; }
    const SessionLogger& session_logger() const { return m_session_logger; }
    // Counts the sessions this engine finished; a host that keeps a copy of the log file looks
    // at the file again only when this changed.
    int finished_sessions() const { return m_finished_sessions; }
    const AnswerLogger& answer_logger() const { return m_answer_logger; }
    // Counts the answers this engine sent to the answer log, written or not; a host that keeps
    // a copy of the file looks at it again only when this changed.
    int logged_answers() const { return m_logged_answers; }
    // Why the last row that could not be written is missing; kept for the rest of the run, so
    // that the menu and the program's last words can say so.
    const std::optional<SessionLogFailure>& record_failure() const { return m_record_failure; }

private:
    void start_level(int level_index);
    void prepare_trial();
    void set_feedback(const std::string& message, core::Color color);
    // The message after a wrong answer to the question on screen, option `option_index` chosen.
    std::string wrong_message(int option_index) const;
    void advance_after_feedback();
    void ensure_session_started();
    void finish_session(const std::string& status);
    void clear_feedback();
    // Starts timing the answer when the question on screen now accepts one.
    void start_answer_clock_if_answerable();
    long long response_ms(MonotonicClock::time_point now) const;
    void log_answer(int option_index, bool is_correct);
    // The level reached after an answer at `place` in a level of `questions` questions.
    int level_after(const AnswerPlace& place, int questions) const;
    // Questions in a level, counted by drawing it from a random source of its own.
    int questions_in_level(int level_index) const;
    void forget_stop();
    // With automatic reading: reads what now shows, or `text` when given.
    void read_automatically(const std::string& text = {});
    // Silences the voice when the engine made it speak since it last did.
    void silence();
    // Whether the message after an answer waits for the voice, which is still reading it.
    bool waiting_for_voice() const;
    // The menu again; with two players or more, nobody plays until the next choice.
    void enter_menu();
    // Who plays on the menu: the only player, else nobody.
    void enter_menu_players();
    // The loggers, settings and level reached of `player` (none: the records from before
    // players and the device's settings).
    void play_as(const std::optional<Player>& player);
    // The settings in force: the player's own file when they have one, else the device's.
    void use_settings(const CarerSettings& settings);
    // A line for `m_warn`, kept until there is one.
    void warn(const std::string& line);
    // Whether `player` plays with `resume` on: their own settings file when they have one, else
    // the device's settings (as play_as chooses them).
    bool plays_with_resume(const Player& player) const;
    // Whether the menu may offer to go on before anybody is chosen (resume_offered_to_choose).
    void count_who_resumes();
    void act_on_chooser_button(const ChooserButton& button);
    void open_chooser(bool resumes);
    // Totals to 0 and a new logging session at `level_index`.
    void begin_game(int level_index);
    bool asks_who_plays() const { return m_players.size() >= 2; }

    EngineConfig m_config;
    CarerSettings m_settings;
    std::shared_ptr<const LevelSource> m_levels;
    EngineTexts m_texts;
    TeachingTexts m_teaching;
    QuestionRandom m_random;
    SessionLogger::NowFunction m_now;
    MonotonicNow m_monotonic;
    SessionLogger m_session_logger;
    AnswerLogger m_answer_logger;

    GameState m_state = GameState::MENU;
    int m_feedback_timer = 0;
    std::string m_feedback_text;
    core::Color m_feedback_color;
    std::vector<std::string> m_summary_lines;
    int m_license_scroll_offset = 0;
    int m_total_score = 0;
    int m_total_trials = 0;

    // The level on screen: its 0-based index, its questions, the question shown and its score.
    int m_level_index = 0;
    std::vector<Trial> m_trials;
    int m_question_index = 0;
    int m_level_score = 0;
    bool m_pending_advance = false;
    bool m_awaiting_next = false;
    int m_answered_index = -1;
    bool m_answered_correctly = false;

    core::Rect m_board_rect;
    core::Rect m_prompt_rect;
    std::vector<core::Rect> m_option_rects;
    int m_keyboard_focus_index = 0;

    bool m_study_phase = false;
    std::vector<StudyScreen> m_study_screens;
    int m_study_index = 0;

    bool m_session_active = false;
    int m_finished_sessions = 0;
    std::optional<SessionLogFailure> m_record_failure;

    // The answer's timing: since when the question accepts an answer, when the screen went out
    // of sight if it is now, and how long it was out of sight since the question accepted one.
    std::optional<MonotonicClock::time_point> m_answerable_since;
    std::optional<MonotonicClock::time_point> m_hidden_since;
    MonotonicClock::duration m_hidden_while_answerable{};
    int m_logged_answers = 0;

    // The palette as the game gave it; the clearer one is made from it.
    Palette m_own_colors;
    // The level reached (0: no answer known), and whether it is known (read or answered since).
    int m_level_reached = 0;
    bool m_level_reached_known = false;

    bool m_stop_focused = false;
    bool m_stop_asked = false;
    bool m_stop_chosen = false;
    std::optional<MonotonicClock::time_point> m_stop_asked_since;

    SpeechVoice* m_voice = nullptr;
    bool m_voice_spoke = false;
    // The message after an answer is being read by itself, and the frames it has waited past
    // its own time for the voice to finish.
    bool m_reading_message = false;
    int m_voice_wait = 0;
    bool m_listen_focused = false;
    // The players: the log folder they have their folders in, the ones offered, who plays, the
    // device's own settings, and the question who is playing (what it was asked for: a new
    // game or going on).
    std::filesystem::path m_log_root;
    // Whose records the loggers store rows in ("" the records from before players).
    std::string m_records_of;
    std::vector<Player> m_players;
    std::optional<Player> m_player;
    CarerSettings m_device_settings;
    bool m_player_has_settings = false;
    std::function<void(const std::string&)> m_warn;
    std::vector<std::string> m_unsaid;
    bool m_someone_resumes = false;
    PlayerTexts m_player_texts;
    bool m_chooser_resumes = false;
    bool m_levels_pending = false;
    std::optional<int> m_held_choice;
    int m_chooser_page = 0;
    int m_chooser_focus = 0;
};

}  // namespace family
