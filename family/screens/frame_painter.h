// Paints a frame description through a screen renderer: the canvas renderer on the desktop,
// the page overlay's recorder in the browser. One file per screen does the laying out.
#pragma once

#include "family/engine/engine_config.h"
#include "family/engine/frame_description.h"
#include "family/ui/screen_renderer.h"

namespace family {

// The whole frame: the still layer, then the moving parts over it.
void paint_frame(const FrameDescription& frame, const EngineConfig& config,
                 ScreenRenderer& renderer);

// A frame in two parts. The still layer is the screen (everything that stays while a question
// waits for its answer); the moving parts are the focus ring and the message over it.
void paint_still_layer(const FrameDescription& frame, const EngineConfig& config,
                       ScreenRenderer& renderer);
void paint_moving_parts(const FrameDescription& frame, ScreenRenderer& renderer);

}  // namespace family
