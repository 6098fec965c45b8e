// The frame description of each state, and the page's three dialogs.
#include "family/engine/frame_description.h"

#include <algorithm>
#include <utility>

#include "family/engine/board_layout.h"
#include "family/engine/choice_game.h"
#include "family/engine/read_aloud_text.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

bool is_question_state(GameState state) {
    return state == GameState::PLAYING || state == GameState::FEEDBACK;
}

MenuScreen describe_menu(const ChoiceGame& game) {
    MenuScreen menu;
    if (game.resume_offered_to_choose()) {
        // Whose level it is shows once the player is chosen.
        const std::string& label = game.texts().resume_game.value;
        menu.resume = ResumeOffer{0, "R: " + label, label, menu_resume_area(game.config())};
    } else if (const int level = game.resume_level(); level > 1) {
        const EngineTexts& texts = game.texts();
        const std::string label =
            texts.resume_game.value + " (" + texts.level.value + " " + std::to_string(level) + ")";
        menu.resume = ResumeOffer{level, "R: " + label, label, menu_resume_area(game.config())};
    }
    // Only after a row could not be written: the carer learns it on the next menu.
    if (const auto& failure = game.record_failure()) {
        menu.notice =
            MenuNotice{std::string(RECORD_NOT_SAVED),
                       {failure->reason() + ".", "기록 파일: " + platform::utf8_of(failure->file)}};
    }
    return menu;
}

// Characters (code points) in UTF-8 text.
int characters(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

ChooserScreen describe_chooser(const ChoiceGame& game) {
    const EngineConfig& config = game.config();
    const FontSizes& sizes = config.font_sizes;
    const PlayerTexts& texts = game.player_texts();
    const ChooserLayout layout = chooser_layout(config);
    // The painter keeps the name this far from the button's sides.
    constexpr int INSET_X = 20;

    ChooserScreen view;
    view.heading = {layout.heading, texts.who_plays, sizes.large, 800};
    view.page_line = {layout.page_line, "", sizes.small, 700};
    if (const int pages = game.chooser_page_count(); pages > 1) {
        std::string line = texts.page_of;
        for (const int number : {game.chooser_page() + 1, pages}) {
            const std::size_t slot = line.find("{}");
            if (slot != std::string::npos) line.replace(slot, 2, std::to_string(number));
        }
        view.page_line.text = line;
    }
    if (game.choice_waits_for_levels()) view.page_line.text = texts.reading_level;
    for (const ChooserButton& button : game.chooser_buttons()) {
        switch (button.action) {
            case ChooserAction::PLAYER: {
                const std::string& name =
                    game.players()[static_cast<std::size_t>(button.player)].name;
                // A Korean character is about a font size wide: a name that would not fit on
                // one line at the answers' size is drawn smaller, on two lines at most.
                const int room = button.rect.w - 2 * INSET_X;
                // Two lines of it fill at most three fifths of the button's height.
                const int two_lines = std::min(sizes.small, button.rect.h * 3 / 10);
                const int size = characters(name) * sizes.medium <= room ? sizes.medium : two_lines;
                view.names.push_back({button.rect, name, size, 800});
                break;
            }
            case ChooserAction::PREVIOUS:
                view.buttons.push_back({button.rect, texts.previous, sizes.medium});
                break;
            case ChooserAction::BACK:
                view.buttons.push_back({button.rect, texts.back, sizes.medium});
                break;
            case ChooserAction::NEXT:
                view.buttons.push_back({button.rect, texts.next, sizes.medium});
                break;
        }
    }
    return view;
}

std::optional<StopControl> describe_stop(const ChoiceGame& game) {
    const std::optional<core::Rect> button = game.stop_button_rect();
    if (!button) return std::nullopt;
    const EngineTexts& texts = game.texts();
    StopControl stop{*button, texts.stop_game.value, std::nullopt};
    if (game.stop_asked()) {
        const StopDialogLayout layout = stop_dialog_layout(game.config());
        stop.confirm = StopConfirm{layout.panel,
                                   texts.stop_question.value,
                                   texts.stop_body.value,
                                   layout.stop_button,
                                   texts.stop_game.value,
                                   layout.keep_button,
                                   texts.keep_playing.value};
    }
    return stop;
}

std::optional<ListenControl> describe_listen(const ChoiceGame& game) {
    const std::optional<core::Rect> button = game.listen_button_rect();
    if (!button) return std::nullopt;
    return ListenControl{*button, std::string(LISTEN_LABEL)};
}

StudyScreenView describe_study_screen(const ChoiceGame& game) {
    const int index = game.study_index();
    const StudyScreen& study = game.study_screens()[static_cast<std::size_t>(index)];
    const EngineConfig& config = game.config();
    const EngineTexts& texts = game.texts();

    StudyScreenView view;
    view.top_bar = {
        {texts.level.value + " " + std::to_string(game.level_info().level)},
        texts.study_now.value,
        {std::to_string(index + 1) + " / " + std::to_string(game.study_screens().size())}};
    const core::Rect board = game.board_rect();
    // The study screen's board reaches further down than a question's: it has no buttons.
    view.board = {board.x, board.y, board.w, config.screen_height - board.y - 110};
    view.title = study.title;
    view.image = study.image;
    view.lines = study.lines;
    view.hint = {{view.board.x, view.board.bottom() + 16, view.board.w,
                  static_cast<int>(config.font_sizes.small * 1.8)},
                 texts.study_continue.value,
                 config.font_sizes.small,
                 700};
    view.stop = describe_stop(game);
    view.listen = describe_listen(game);
    return view;
}

QuestionScreen describe_question(const ChoiceGame& game) {
    const Trial& trial = game.current_trial();
    const LevelInfo info = game.level_info();
    const EngineTexts& texts = game.texts();
    const FontSizes& sizes = game.config().font_sizes;

    QuestionScreen view;
    view.top_bar = {{texts.level.value + " " + std::to_string(info.level),
                     texts.question.value + " " + std::to_string(info.question) + " / " +
                         std::to_string(info.total_questions)},
                    game.instruction(),
                    {texts.score.value + " " + std::to_string(info.score)}};
    view.board = game.board_rect();
    view.prompt_rect = game.prompt_rect();
    view.stop = describe_stop(game);
    view.listen = describe_listen(game);
    view.prompt = trial.prompt;
    if (!trial.images.empty()) {
        view.prompt_look = PromptLook::PICTURE_ROW;
        view.images = trial.images;
    } else if (!trial.image.empty()) {
        view.prompt_look = PromptLook::PICTURE;
        view.images = {trial.image};
    }

    if (game.study_phase()) {
        const core::Rect board = view.board;
        const core::Rect panel{board.x, board.bottom() + 26, board.w,
                               static_cast<int>(sizes.medium * 2.2)};
        view.study_panel = panel;
        view.study_texts = {
            {panel, trial.study_text, sizes.medium, 800},
            {{board.x, panel.bottom() + 18, board.w, static_cast<int>(sizes.small * 1.8)},
             texts.study_continue.value,
             sizes.small,
             700}};
        return view;
    }

    // After a wrong answer, with the setting on, its message marks the right and the chosen.
    const bool marked = game.settings().show_answer && game.state() == GameState::FEEDBACK &&
                        game.answered_index() >= 0 && !game.answered_correctly();
    const std::vector<core::Rect>& buttons = game.option_rects();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        OptionBox box{buttons[i], BoxLook::TEXT, {}, {}, AnswerMark::NONE};
        if (marked && static_cast<int>(i) == trial.correct_index) {
            box.mark = AnswerMark::RIGHT;
        } else if (marked && static_cast<int>(i) == game.answered_index()) {
            box.mark = AnswerMark::WRONG;
        }
        if (!trial.option_images.empty()) {
            box.look = BoxLook::PICTURE;
            if (i < trial.option_images.size()) box.image = trial.option_images[i];
        } else if (i < trial.options.size()) {
            box.text = trial.options[i];
        }
        view.options.push_back(std::move(box));
    }
    return view;
}

MovingParts describe_moving_parts(const ChoiceGame& game, const ScreenView& screen) {
    MovingParts moving;
    if (game.state() == GameState::CHOOSE_PLAYER) {
        const std::vector<ChooserButton> buttons = game.chooser_buttons();
        const int focus = game.chooser_focus();
        if (focus >= 0 && focus < static_cast<int>(buttons.size())) {
            moving.focus_ring = buttons[static_cast<std::size_t>(focus)].rect;
        }
        return moving;
    }
    if (!is_question_state(game.state())) return moving;
    // The ring on the stop question's focused button, or on the stop button; the message waits.
    if (game.stop_asked()) {
        const StopDialogLayout dialog = stop_dialog_layout(game.config());
        moving.focus_ring = game.stop_chosen() ? dialog.stop_button : dialog.keep_button;
        return moving;
    }

    // The ring shows on a question's answer buttons, not on study screens or study phases.
    const auto* question = std::get_if<QuestionScreen>(&screen);
    const int focus = game.keyboard_focus_index();
    if (const auto stop = game.stop_button_rect(); stop && game.stop_focused()) {
        moving.focus_ring = *stop;
    } else if (const auto listen = game.listen_button_rect(); listen && game.listen_focused()) {
        moving.focus_ring = *listen;
    } else if (question != nullptr && !question->study_panel && focus >= 0 &&
               focus < static_cast<int>(game.option_rects().size())) {
        moving.focus_ring = game.option_rects()[static_cast<std::size_t>(focus)];
    }
    if (game.feedback_timer() <= 0) return moving;
    const core::Rect board = game.board_rect();
    moving.message = Message{game.feedback_text(), game.feedback_color(), board, std::nullopt};
    const CarerSettings& settings = game.settings();
    if (settings.show_answer || settings.messages || settings.feedback != FeedbackTiming::BRIEF) {
        // Longer messages wrap inside the board, beside the "다음" button when there is one.
        constexpr int PADDING_X = 32;
        constexpr int PADDING_Y = 14;
        core::Rect area = board.inflate(-2 * PADDING_X, -2 * PADDING_Y);
        if (game.awaiting_next()) {
            const core::Rect next = game.next_button_rect();
            area.w = next.x - PADDING_X / 2 - area.x;
            moving.next_button = NextButton{next, game.teaching_texts().next.value};
            // Space and Return go on now, so the ring shows where they act.
            moving.focus_ring = next;
        }
        moving.message->fitted_in = area;
    }
    return moving;
}

}  // namespace

const TopBar* FrameDescription::top_bar() const {
    if (const auto* question = std::get_if<QuestionScreen>(&screen)) return &question->top_bar;
    if (const auto* study = std::get_if<StudyScreenView>(&screen)) return &study->top_bar;
    return nullptr;
}

FrameDescription describe_frame(const ChoiceGame& game) {
    FrameDescription frame;
    const EngineTexts& texts = game.texts();
    switch (game.state()) {
        case GameState::MENU:
            frame.screen = describe_menu(game);
            break;
        case GameState::PLAYING:
        case GameState::FEEDBACK:
            if (game.level_study_active()) {
                frame.screen = describe_study_screen(game);
            } else {
                frame.screen = describe_question(game);
            }
            break;
        case GameState::LEVEL_COMPLETE:
            frame.screen = LevelCompleteScreen{game.summary_lines()};
            frame.dialog = level_complete_modal(texts, game.summary_lines());
            break;
        case GameState::GAME_COMPLETE:
            frame.screen = GameCompleteScreen{{game.total_summary_line()}};
            frame.dialog = game_complete_modal(texts, {game.total_summary_line()});
            break;
        case GameState::LICENSE:
            frame.screen = GuideScreen{game.license_scroll_offset()};
            frame.dialog = guide_modal(texts);
            break;
        case GameState::CHOOSE_PLAYER:
            frame.screen = describe_chooser(game);
            break;
    }
    if (game.stop_asked()) frame.dialog = stop_modal(texts);
    frame.clear_colours = game.settings().clear_colours;
    frame.moving = describe_moving_parts(game, frame.screen);
    return frame;
}

ModalSpec level_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines) {
    return {.modalKicker = texts.level_modal_kicker.value,
            .modalTitle = texts.level_modal_title.value,
            .modalBody = texts.level_modal_body.value,
            .modalLines = std::move(summary_lines),
            .primaryAction = "next",
            .primaryLabel = texts.next_button.value,
            .secondaryAction = "menu",
            .secondaryLabel = texts.menu_button.value};
}

ModalSpec game_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines) {
    return {.modalKicker = texts.game_modal_kicker.value,
            .modalTitle = texts.game_modal_title.value,
            .modalBody = texts.game_modal_body.value,
            .modalLines = std::move(summary_lines),
            .primaryAction = "menu",
            .primaryLabel = texts.menu_button.value,
            .secondaryAction = "",
            .secondaryLabel = ""};
}

ModalSpec guide_modal(const EngineTexts& texts) {
    return {.modalKicker = texts.guide_modal_kicker.value,
            .modalTitle = texts.guide_modal_title.value,
            .modalBody = texts.guide_modal_body.value,
            .modalLines = {},
            .primaryAction = "menu",
            .primaryLabel = texts.menu_button.value,
            .secondaryAction = "",
            .secondaryLabel = ""};
}

ModalSpec stop_modal(const EngineTexts& texts) {
    return {.modalKicker = "",
            .modalTitle = texts.stop_question.value,
            .modalBody = texts.stop_body.value,
            .modalLines = {},
            .primaryAction = "continue",
            .primaryLabel = texts.keep_playing.value,
            .secondaryAction = "stop",
            .secondaryLabel = texts.stop_game.value};
}

}  // namespace family
