// The state object sent to the page: the frame description's top bar, message and dialog, with
// the texts the frame's drawing laid over the canvas.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/rect.h"
#include "family/engine/frame_description.h"
#include "family/overlay/content_block.h"

namespace family {

// A button the page draws for the game: its label and the page action a press sends.
struct PageButton {
    std::string label;
    std::string action;
    friend bool operator==(const PageButton&, const PageButton&) = default;
};

// The question who is playing, as the page draws it: the heading, the page line when the names
// take several pages, a button per name of this page and the buttons under them, and the button
// the game's focus is on (names first, then the buttons under them).
struct ChooserPayload {
    std::string heading;
    std::string pageLine;
    std::vector<PageButton> names;
    std::vector<PageButton> buttons;
    int focus = 0;
    friend bool operator==(const ChooserPayload&, const ChooserPayload&) = default;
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
    // The modal's keys, encoded in its fields' order; all empty when none shows.
    ModalSpec modal;
    // Keys only a carer's setting adds, after the others and only when present, so that a page
    // that does not know them shows the game as before.
    // Where the toast goes, in canvas pixels, when a setting made the message longer: over the
    // question board, above the "다음" button, never over an answer.
    std::optional<core::Rect> toastBox;
    // The page action that goes on from a message waiting for the player.
    std::string nextAction;
    // Keys the carer's settings add, sent only when they apply, after the keys above.
    std::optional<std::string> resumeLabel;  // the menu's button to go on at the level reached
    std::optional<std::string> stopLabel;    // the top bar's stop button during play
    bool clearColours = false;               // the page's style takes clearer colours
    std::optional<std::string> listenLabel;  // the "듣기" button while reading aloud is offered
    // "stop" or "listen" while the game's keyboard focus is on that top bar button (the arrows
    // reach it from the answers): the page rings its own button, as the canvas's ring there
    // would lie under the page's top bar.
    std::optional<std::string> topBarFocus;
    // Only while the game asks who is playing (two players or more), last of all.
    std::optional<ChooserPayload> chooser;
    friend bool operator==(const OverlayPayload&, const OverlayPayload&) = default;
};

}  // namespace family
