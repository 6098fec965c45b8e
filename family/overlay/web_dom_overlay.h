// The browser overlay adapter: puts the recording screen operations in the engine's renderer's
// place and wraps its per-frame update (one page action first) and draw (the state object sent
// to the page after it). On the desktop build it passes update and draw straight through.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "family/engine/choice_game.h"
#include "family/overlay/browser_overlay_bridge.h"
#include "family/overlay/overlay_payload.h"
#include "family/overlay/overlay_recorder.h"
#include "platform/page_interface.h"

namespace family {

// The state object for a state, a frame's capture and the frame's content blocks (used only in
// the question states).
OverlayPayload build_overlay_payload(GameState state, const OverlayCapture& capture,
                                     std::vector<ContentBlock> content_blocks);

class WebDomOverlay {
public:
    // Applies the overlay to `game` when its config says this is the browser build; `page`
    // (which may be nullptr) and `game` must outlive the adapter.
    WebDomOverlay(ChoiceGame& game, std::string bundle, platform::HostPage* page);
    ~WebDomOverlay();
    WebDomOverlay(const WebDomOverlay&) = delete;
    WebDomOverlay& operator=(const WebDomOverlay&) = delete;

    // The engine's update, after at most one page action.
    void update();
    // The engine's draw, recorded, then the state object handed to the bridge.
    void draw();

    // Acts on one page action when it fits the engine's state; true when it did.
    bool _handle_action(const std::string& action);
    OverlayPayload _build_payload() const;

    ChoiceGame& game() { return m_game; }
    const std::string& bundle() const { return m_bundle; }
    // False on the desktop build, where nothing was replaced.
    bool applied() const { return m_bridge.has_value(); }
    BrowserOverlayBridge* bridge() { return m_bridge ? &*m_bridge : nullptr; }
    const OverlayCapture& capture() const { return m_recorder.capture(); }

private:
    ChoiceGame& m_game;
    std::string m_bundle;
    OverlayRecorder m_recorder;
    std::optional<BrowserOverlayBridge> m_bridge;
};

// The adapter for `game`; the frame loop calls its update() and draw() from then on.
std::unique_ptr<WebDomOverlay> apply_web_dom_overlay(ChoiceGame& game, std::string bundle,
                                                     platform::HostPage* page);

}  // namespace family
