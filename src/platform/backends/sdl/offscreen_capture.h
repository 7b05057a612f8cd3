// The offscreen screen capture: draws the engine with SDL's software renderer into memory,
// with no display and no window (for headless runs). No SDL types appear here.
#pragma once

#include <memory>
#include <string>

#include "platform/capture/frame_capture.h"

namespace platform {

class Engine;

// A capture that draws `engine` at `width` x `height` pixels (720 x 1280 is one pixel
// per design unit) with SDL's software renderer on a surface in memory. Needs no display.
// nullptr, with the reason in `error`, when SDL cannot make the renderer. The engine
// must outlive the capture.
std::shared_ptr<FrameCapture> makeOffscreenCapture(Engine& engine, int width, int height,
                                                   std::string& error);

}  // namespace platform
