// Browser overlay adapter: page actions as engine operations, the recorded draw and the state
// object.
#include "family/overlay/web_dom_overlay.h"

#include <string_view>
#include <variant>

#include "family/screens/frame_painter.h"

namespace family {

std::optional<std::string> top_bar_focus(const FrameDescription& frame) {
    const std::optional<core::Rect>& ring = frame.moving.focus_ring;
    if (!ring) return std::nullopt;
    const auto on = [&](const std::optional<StopControl>& stop,
                        const std::optional<ListenControl>& listen) -> std::optional<std::string> {
        if (stop && *ring == stop->button) return "stop";
        if (listen && *ring == listen->button) return "listen";
        return std::nullopt;
    };
    if (const auto* question = std::get_if<QuestionScreen>(&frame.screen)) {
        return on(question->stop, question->listen);
    }
    if (const auto* study = std::get_if<StudyScreenView>(&frame.screen)) {
        return on(study->stop, study->listen);
    }
    return std::nullopt;
}

OverlayPayload build_overlay_payload(const FrameDescription& frame,
                                     const std::vector<ContentBlock>& content_blocks) {
    const TopBar* top_bar = frame.top_bar();
    const bool menu = std::holds_alternative<MenuScreen>(frame.screen);

    OverlayPayload payload;
    payload.menuVisible = menu;
    payload.hudVisible = top_bar != nullptr;
    payload.modalVisible = frame.dialog.has_value();
    payload.blockPointer = menu || frame.dialog.has_value();
    if (top_bar != nullptr) {
        payload.leftLines = top_bar->left_lines;
        payload.rightLines = top_bar->right_lines;
        payload.centerLine = top_bar->center_line;
        payload.contentBlocks = content_blocks;
        if (frame.moving.message) {
            payload.toastText = frame.moving.message->text;
            payload.toastBox = frame.moving.message->fitted_in;
        }
        if (frame.moving.next_button) payload.nextAction = NEXT_ACTION;
    }
    if (frame.dialog) payload.modal = *frame.dialog;
    if (const auto* shown = std::get_if<MenuScreen>(&frame.screen); shown && shown->resume)
        payload.resumeLabel = shown->resume->label;
    const auto top_bar_buttons = [&](const std::optional<StopControl>& stop,
                                     const std::optional<ListenControl>& listen) {
        if (stop) payload.stopLabel = stop->label;
        if (listen) payload.listenLabel = listen->label;
    };
    if (const auto* question = std::get_if<QuestionScreen>(&frame.screen)) {
        top_bar_buttons(question->stop, question->listen);
    }
    if (const auto* study = std::get_if<StudyScreenView>(&frame.screen)) {
        top_bar_buttons(study->stop, study->listen);
    }
    payload.topBarFocus = top_bar_focus(frame);
    payload.clearColours = frame.clear_colours;
    return payload;
}

namespace {

// The page action of a button of the question who is playing.
std::string chooser_action(const ChooserButton& button) {
    switch (button.action) {
        case ChooserAction::PLAYER:
            return CHOOSE_ACTION_PREFIX + std::to_string(button.player);
        case ChooserAction::PREVIOUS:
            return "chooser-previous";
        case ChooserAction::NEXT:
            return "chooser-next";
        case ChooserAction::BACK:
            break;
    }
    return "chooser-back";
}

}  // namespace

std::optional<ChooserPayload> build_chooser_payload(const FrameDescription& frame,
                                                    const ChoiceGame& game) {
    const auto* shown = std::get_if<ChooserScreen>(&frame.screen);
    if (shown == nullptr) return std::nullopt;
    ChooserPayload chooser;
    chooser.heading = shown->heading.text;
    chooser.pageLine = shown->page_line.text;
    // The frame's names and buttons are the game's chooser buttons, in the same order.
    const std::vector<ChooserButton> buttons = game.chooser_buttons();
    std::size_t next = 0;
    for (const TextBox& name : shown->names) {
        if (next < buttons.size())
            chooser.names.push_back({name.text, chooser_action(buttons[next])});
        ++next;
    }
    for (const LabelledButton& button : shown->buttons) {
        if (next < buttons.size()) {
            chooser.buttons.push_back({button.label, chooser_action(buttons[next])});
        }
        ++next;
    }
    chooser.focus = game.chooser_focus();
    return chooser;
}

WebDomOverlay::WebDomOverlay(ChoiceGame& game, UIRenderer& canvas, core::HostPage* page)
    : m_game(game), m_recorder(canvas), m_bridge(page) {}

void WebDomOverlay::update() {
    if (const std::optional<std::string> action = m_bridge.consume_action()) {
        if (handle_action(*action)) m_bridge.focus();
    }
    m_game.frame_passed();
}

void WebDomOverlay::draw() {
    m_frame = describe_frame(m_game);
    m_recorder.reset();
    // The page rings its own top bar button; the canvas's ring there would show only as a
    // sliver below the page's top bar.
    const std::optional<core::Rect> ring = m_frame.moving.focus_ring;
    if (top_bar_focus(m_frame)) m_frame.moving.focus_ring.reset();
    paint_frame(m_frame, m_game.config(), m_recorder);
    m_frame.moving.focus_ring = ring;
    m_bridge.sync(build_payload());
}

bool WebDomOverlay::handle_action(const std::string& action) {
    const GameState state = m_game.state();
    if (state == GameState::CHOOSE_PLAYER) {
        if (action.rfind(CHOOSE_ACTION_PREFIX, 0) == 0) {
            const std::string index = action.substr(std::string_view(CHOOSE_ACTION_PREFIX).size());
            if (index.empty() || index.size() > 3 ||
                index.find_first_not_of("0123456789") != std::string::npos) {
                return false;
            }
            m_game.choose_player(std::stoi(index));
            return m_game.state() != GameState::CHOOSE_PLAYER;
        }
        if (action == "chooser-back") {
            m_game.leave_chooser();
            return true;
        }
        if (action == "chooser-previous" || action == "chooser-next") {
            m_game.show_chooser_page(m_game.chooser_page() + (action == "chooser-next" ? 1 : -1));
            return false;
        }
    }
    if (action == "start" && state == GameState::MENU) {
        m_game.start_new_game_by_page();
        return true;
    }
    if (action == NEXT_ACTION && m_game.awaiting_next()) {
        m_game.go_on();
        return true;
    }
    if (action == "resume" && state == GameState::MENU &&
        (m_game.resume_level() > 1 || m_game.resume_offered_to_choose())) {
        m_game.resume_game();
        return true;
    }
    if (action == "ask-stop" && m_game.stop_button_rect()) {
        m_game.ask_to_stop();
        return true;
    }
    if (action == "continue" && m_game.stop_asked()) {
        m_game.cancel_stop();
        return true;
    }
    if (action == "stop" && m_game.stop_asked()) {
        m_game.confirm_stop();
        return true;
    }
    if (action == "listen" && m_game.listen_offered()) {
        m_game.listen();
        return true;
    }
    if (action == "next" && state == GameState::LEVEL_COMPLETE) {
        m_game.next_level();
        return true;
    }
    if (action == "menu" && (state == GameState::LEVEL_COMPLETE ||
                             state == GameState::GAME_COMPLETE || state == GameState::LICENSE)) {
        m_game.back_to_menu();
        return true;
    }
    return false;
}

OverlayPayload WebDomOverlay::build_payload() const {
    OverlayPayload payload = build_overlay_payload(m_frame, m_recorder.content_blocks());
    payload.chooser = build_chooser_payload(m_frame, m_game);
    // The page's buttons take the presses, as on the menu.
    if (payload.chooser) payload.blockPointer = true;
    return payload;
}

std::unique_ptr<WebDomOverlay> apply_web_dom_overlay(ChoiceGame& game, UIRenderer& canvas,
                                                     core::HostPage* page) {
    return std::make_unique<WebDomOverlay>(game, canvas, page);
}

}  // namespace family
