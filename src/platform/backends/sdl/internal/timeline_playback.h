// Playing a scripted timeline step (timeline.h) in the real window: it is put into SDL's
// event queue, where it is read like a person's input; a capture step asks the window's
// frame capture for the next frame.
#pragma once

#include <SDL.h>

#include "platform/backends/sdl/timeline.h"
#include "platform/capture/frame_capture.h"

namespace platform::sdl {

void playStep(const TimelineStep& step, SDL_Window* window, FrameCapture& capture);

}  // namespace platform::sdl
