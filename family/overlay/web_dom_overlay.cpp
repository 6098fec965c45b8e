// Browser overlay adapter: page actions as engine operations, the recorded draw and the state
// object.
#include "family/overlay/web_dom_overlay.h"

#include <utility>

#include "family/ui/game_screen.h"

namespace family {

namespace {

bool is_question_state(GameState state) {
    return state == GameState::PLAYING || state == GameState::FEEDBACK;
}

// The modal a summary state shows when its screen operation recorded none.
std::optional<ModalSpec> default_modal(GameState state, const EngineTexts& texts) {
    switch (state) {
        case GameState::LICENSE:
            return guide_modal(texts);
        case GameState::GAME_COMPLETE:
            return game_complete_modal(texts, {});
        case GameState::LEVEL_COMPLETE:
            return level_complete_modal(texts, {});
        default:
            return std::nullopt;
    }
}

}  // namespace

OverlayPayload build_overlay_payload(GameState state, const OverlayCapture& capture,
                                     const EngineTexts& texts) {
    const bool active = is_question_state(state);
    std::optional<ModalSpec> modal = capture.modal ? capture.modal : default_modal(state, texts);
    static const HudCapture EMPTY_HUD;
    const HudCapture& hud = capture.hud ? *capture.hud : EMPTY_HUD;

    OverlayPayload payload;
    payload.menuVisible = state == GameState::MENU;
    payload.hudVisible = active;
    payload.modalVisible = modal.has_value();
    payload.blockPointer = state == GameState::MENU || modal.has_value();
    payload.leftLines = hud.left_lines;
    payload.rightLines = hud.right_lines;
    payload.centerLine = hud.center_line;
    if (active) {
        payload.contentBlocks = capture.content_blocks;
        payload.toastText = capture.toast;
    }
    if (modal) {
        payload.modalKicker = std::move(modal->modalKicker);
        payload.modalTitle = std::move(modal->modalTitle);
        payload.modalBody = std::move(modal->modalBody);
        payload.modalLines = std::move(modal->modalLines);
        payload.primaryAction = std::move(modal->primaryAction);
        payload.primaryLabel = std::move(modal->primaryLabel);
        payload.secondaryAction = std::move(modal->secondaryAction);
        payload.secondaryLabel = std::move(modal->secondaryLabel);
    }
    return payload;
}

WebDomOverlay::WebDomOverlay(ChoiceGame& game, UIRenderer& canvas, platform::HostPage* page)
    : m_game(game), m_recorder(canvas, game.texts()), m_bridge(page) {}

void WebDomOverlay::update() {
    if (const std::optional<std::string> action = m_bridge.consume_action()) {
        if (handle_action(*action)) m_bridge.focus();
    }
    m_game.frame_passed();
}

void WebDomOverlay::draw() {
    m_recorder.reset();
    paint_game_screen(m_game, m_recorder);
    m_bridge.sync(build_payload());
}

bool WebDomOverlay::handle_action(const std::string& action) {
    const GameState state = m_game.state();
    if (action == "start" && state == GameState::MENU) {
        m_game.start_new_game_by_page();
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
    return build_overlay_payload(m_game.state(), m_recorder.capture(), m_game.texts());
}

std::unique_ptr<WebDomOverlay> apply_web_dom_overlay(ChoiceGame& game, UIRenderer& canvas,
                                                     platform::HostPage* page) {
    return std::make_unique<WebDomOverlay>(game, canvas, page);
}

}  // namespace family
