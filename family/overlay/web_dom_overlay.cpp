// Browser overlay adapter: action handling, the wrapped frame steps and the state object.
#include "family/overlay/web_dom_overlay.h"

#include <utility>

namespace family {

namespace {

bool is_question_state(GameState state) {
    return state == GameState::PLAYING || state == GameState::FEEDBACK;
}

// The modal a summary state shows when its screen operation recorded none.
std::optional<ModalSpec> default_modal(GameState state) {
    switch (state) {
        case GameState::LICENSE:
            return guide_modal();
        case GameState::GAME_COMPLETE:
            return game_complete_modal({});
        case GameState::LEVEL_COMPLETE:
            return level_complete_modal({});
        default:
            return std::nullopt;
    }
}

}  // namespace

OverlayPayload build_overlay_payload(GameState state, const OverlayCapture& capture,
                                     std::vector<ContentBlock> content_blocks) {
    const bool active = is_question_state(state);
    std::optional<ModalSpec> modal = capture.modal ? capture.modal : default_modal(state);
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
        payload.contentBlocks = std::move(content_blocks);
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

WebDomOverlay::WebDomOverlay(ChoiceGame& game, std::string bundle, platform::HostPage* page)
    : m_game(game), m_bundle(std::move(bundle)) {
    if (!m_game.config().is_web_platform) return;
    m_bridge.emplace(page);
    m_recorder.reset();
    m_game.set_screen_renderer(&m_recorder);
}

WebDomOverlay::~WebDomOverlay() {
    // The engine must not keep drawing through a recorder that no longer exists.
    if (applied() && m_game.ui_renderer) m_game.set_screen_renderer(m_game.ui_renderer.get());
}

void WebDomOverlay::update() {
    if (m_bridge) {
        if (const std::optional<std::string> action = m_bridge->consume_action()) {
            if (_handle_action(*action)) m_bridge->focus();
        }
    }
    m_game.update();
}

void WebDomOverlay::draw() {
    if (!m_bridge) {
        m_game.draw();
        return;
    }
    m_recorder.reset();
    try {
        m_game._reset_web_content_blocks();
    } catch (...) {
    }
    m_game.draw();
    m_bridge->sync(_build_payload());
}

bool WebDomOverlay::_handle_action(const std::string& action) {
    ChoiceGame& g = m_game;
    const GameState state = g.state;
    if (action == "start" && state == GameState::MENU) {
        g.total_score = 0;
        g.total_trials = 0;
        g.license_scroll_offset = 0;
        g.summary_lines.clear();
        g.feedback_text.clear();
        g.feedback_timer = 0;
        g.start_level(0);
        return true;
    }
    if (action == "next" && state == GameState::LEVEL_COMPLETE) {
        g.level_manager->next_level();
        g.start_level(g.level_manager->current_level_index());
        return true;
    }
    if (action == "menu" && (state == GameState::LEVEL_COMPLETE ||
                             state == GameState::GAME_COMPLETE || state == GameState::LICENSE)) {
        // A completed game's session was already written as "completed".
        if (state != GameState::GAME_COMPLETE) {
            try {
                g._finish_session("stopped");
            } catch (...) {
            }
        }
        g.license_scroll_offset = 0;
        g.feedback_text.clear();
        g.feedback_timer = 0;
        g.summary_lines.clear();
        g.state = GameState::MENU;
        return true;
    }
    return false;
}

OverlayPayload WebDomOverlay::_build_payload() const {
    std::vector<ContentBlock> blocks;
    if (is_question_state(m_game.state)) {
        try {
            blocks = m_game._build_web_content_blocks();
        } catch (...) {
            blocks.clear();
        }
    }
    return build_overlay_payload(m_game.state, m_recorder.capture(), std::move(blocks));
}

std::unique_ptr<WebDomOverlay> apply_web_dom_overlay(ChoiceGame& game, std::string bundle,
                                                     platform::HostPage* page) {
    return std::make_unique<WebDomOverlay>(game, std::move(bundle), page);
}

}  // namespace family
