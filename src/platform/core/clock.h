// The one game clock of a run: the time of the current frame, the duration of the
// last one, and the frame-rate settings that the game asks for. Owned by the engine,
// advanced by its step; read on its thread.
#pragma once

namespace platform {

struct Clock {
    double time = 0;       // seconds of game time at the start of the current frame
    double deltaTime = 0;  // duration of the last frame, in seconds
    long long frameCount = 0;
    int targetFrameRate = -1;  // -1: the platform's default
    int vSyncCount = 0;

    // The frame length the headless back end steps by: 1 / target, or 1/30 s.
    double fixedFrame() const { return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 30.0; }
};

}  // namespace platform
