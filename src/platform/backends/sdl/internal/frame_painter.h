// Paints a recorded frame onto the desktop canvas with as little work as it can: not at
// all when it looks like the last one, only the changed areas when the renderer keeps
// its pixels between frames (the software renderer), else the whole frame. There, the
// areas of pulsing highlights are copied back from the pixels kept for each step of the
// pulse while nothing else drawn there changes (PulseCache).
#pragma once

#include "platform/backends/sdl/internal/sdl_canvas.h"
#include "platform/draw/frame_recorder.h"
#include "platform/draw/pulse_cache.h"

namespace platform::sdl {

class FramePainter {
  public:
    // `keepsPixels`: what was presented stays in the renderer's target for the next
    // frame, so drawing part of it again is enough.
    FramePainter(SdlCanvas& canvas, FrameRecorder& recorder, bool keepsPixels)
        : canvas_(canvas), recorder_(recorder), keepsPixels_(keepsPixels) {}

    // Paints the frame just recorded; everything when `whole` (or after wholeNext).
    // Returns whether anything was drawn, so whether to present.
    bool paint(bool whole);
    // The next frame is painted whole (the window was resized, uncovered or restored).
    void wholeNext() { wholeNext_ = true; }
    // The pixel areas the last paint drew, when it drew only them; nullptr when it drew
    // the whole frame (or nothing).
    const std::vector<Rect>* paintedAreas() const { return lastPartial_ ? &painted_ : nullptr; }

    // Counts, for tests and measurements.
    long long wholeFrames() const { return wholeFrames_; }
    long long partialFrames() const { return partialFrames_; }
    long long skippedFrames() const { return skippedFrames_; }
    // Pulsing areas copied from the kept pixels instead of drawn.
    long long keptPulseAreas() const { return keptPulseAreas_; }
    const PulseCache& pulseCache() const { return pulses_; }

  private:
    // Draws the pulsing areas at the pulse's `step`: copied back where kept, else drawn
    // and kept.
    void paintPulses(int step, const DrawCall* first);

    SdlCanvas& canvas_;
    FrameRecorder& recorder_;
    bool keepsPixels_;
    bool wholeNext_ = true;
    bool lastPartial_ = false;
    int shownStep_ = -1;  // the pulse's step on screen; -1 when nothing pulses
    std::vector<Rect> areas_, pulseAreas_, painted_;
    ChangeScratch scratch_;
    PulseCache pulses_;
    long long wholeFrames_ = 0, partialFrames_ = 0, skippedFrames_ = 0, keptPulseAreas_ = 0;
};

}  // namespace platform::sdl
