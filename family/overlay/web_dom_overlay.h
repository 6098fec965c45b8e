// The browser overlay adapter: draws the engine's frames through the recording renderer, takes
// at most one page action before each update, and sends the state object after each draw.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/host_page.h"
#include "family/engine/choice_game.h"
#include "family/engine/frame_description.h"
#include "family/overlay/browser_overlay_bridge.h"
#include "family/overlay/overlay_payload.h"
#include "family/overlay/overlay_recorder.h"
#include "family/ui/ui_renderer.h"

namespace family {

// The page action that goes on from a message waiting for the player ("다음").
inline constexpr const char* NEXT_ACTION = "continue";

// "stop" or "listen" when the frame's focus ring is on that top bar button, which the page
// shows in its own top bar.
std::optional<std::string> top_bar_focus(const FrameDescription& frame);

// The state object for a frame and the texts its painting laid over the canvas (which count
// only while a question or study screen shows).
OverlayPayload build_overlay_payload(const FrameDescription& frame,
                                     const std::vector<ContentBlock>& content_blocks);

// The page action of a name on the question who is playing: this and the player's index into
// ChoiceGame::players(). Its other buttons are "chooser-previous", "chooser-back" and
// "chooser-next".
inline constexpr const char* CHOOSE_ACTION_PREFIX = "choose:";

// The question who is playing as the page draws it; nothing while it does not show.
std::optional<ChooserPayload> build_chooser_payload(const FrameDescription& frame,
                                                    const ChoiceGame& game);

class WebDomOverlay {
public:
    // `game`, `canvas` and `page` (which may be nullptr) must outlive the adapter.
    WebDomOverlay(ChoiceGame& game, UIRenderer& canvas, core::HostPage* page);
    WebDomOverlay(const WebDomOverlay&) = delete;
    WebDomOverlay& operator=(const WebDomOverlay&) = delete;

    // At most one page action, then the engine's frame step.
    void update();
    // The frame drawn through the recorder, then the state object handed to the bridge.
    void draw();

    // Acts on one page action when it fits the engine's state; true when it did.
    bool handle_action(const std::string& action);
    OverlayPayload build_payload() const;

    BrowserOverlayBridge& bridge() { return m_bridge; }
    // The last frame drawn, and the texts it laid over the canvas.
    const FrameDescription& frame() const { return m_frame; }
    const std::vector<ContentBlock>& content_blocks() const { return m_recorder.content_blocks(); }

private:
    ChoiceGame& m_game;
    OverlayRecorder m_recorder;
    BrowserOverlayBridge m_bridge;
    FrameDescription m_frame;
};

// The adapter for `game`; the browser's frame loop calls its update() and draw() from then on.
std::unique_ptr<WebDomOverlay> apply_web_dom_overlay(ChoiceGame& game, UIRenderer& canvas,
                                                     core::HostPage* page);

}  // namespace family
