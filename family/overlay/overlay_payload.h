// The records the browser overlay works with: what one frame's drawing recorded for the page
// (OverlayCapture with its HudCapture and ModalSpec) and the state object sent to the page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "family/engine/engine_texts.h"
#include "family/overlay/content_block.h"

namespace family {

// One modal dialog, field for field as the page receives it.
struct ModalSpec {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;  // empty when the modal has one button
    std::string secondaryLabel;
    friend bool operator==(const ModalSpec&, const ModalSpec&) = default;
};

struct HudCapture {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
    friend bool operator==(const HudCapture&, const HudCapture&) = default;
};

// What the screen operations recorded during one frame's draw.
struct OverlayCapture {
    std::optional<HudCapture> hud;
    std::string toast;
    std::optional<ModalSpec> modal;
    std::vector<ContentBlock> content_blocks;
};

// The state object. Fields are named after the page's keys and encoded in this order.
struct OverlayPayload {
    bool menuVisible = false;
    bool hudVisible = false;
    bool modalVisible = false;
    bool blockPointer = false;
    std::vector<std::string> leftLines;
    std::vector<std::string> rightLines;
    std::string centerLine;
    std::vector<ContentBlock> contentBlocks;
    std::string toastText;
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;
    friend bool operator==(const OverlayPayload&, const OverlayPayload&) = default;
};

// The three modals the engine's screens turn into, with the game's texts.
ModalSpec level_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines);
ModalSpec game_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines);
ModalSpec guide_modal(const EngineTexts& texts);

}  // namespace family
