// Paints a recorded frame onto the desktop canvas with as little work as it can: not at
// all when it looks like the last one, only the changed areas when the renderer keeps
// its pixels between frames (the software renderer), else the whole frame.
#pragma once

#include "platform/backends/sdl/internal/sdl_canvas.h"
#include "platform/draw/frame_recorder.h"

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
    const std::vector<Rect>* paintedAreas() const { return lastPartial_ ? &areas_ : nullptr; }

    // Counts, for tests and measurements.
    long long wholeFrames() const { return wholeFrames_; }
    long long partialFrames() const { return partialFrames_; }
    long long skippedFrames() const { return skippedFrames_; }

  private:
    SdlCanvas& canvas_;
    FrameRecorder& recorder_;
    bool keepsPixels_;
    bool wholeNext_ = true;
    bool lastPartial_ = false;
    std::vector<Rect> areas_;
    ChangeScratch scratch_;
    long long wholeFrames_ = 0, partialFrames_ = 0, skippedFrames_ = 0;
};

}  // namespace platform::sdl
