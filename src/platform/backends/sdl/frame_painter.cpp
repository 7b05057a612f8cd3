#include "platform/backends/sdl/internal/frame_painter.h"

namespace platform::sdl {

bool FramePainter::paint(bool whole) {
    canvas_.fitTo(recorder_.time);
    for (DrawCall& call : recorder_.calls()) canvas_.measure(call);
    const Letterbox& box = canvas_.letterbox();
    const Rect screen{0, 0, static_cast<float>(box.outputWidth),
                      static_cast<float>(box.outputHeight)};

    const DrawCall* first = recorder_.calls().empty() ? nullptr : &recorder_.calls().front();
    // The changed areas, in lists kept from frame to frame: finding them allocates nothing.
    // A new background colour repaints the margins too, which only a whole frame does.
    const bool partial =
        !whole && !wholeNext_ && !canvas_.marginsChange(recorder_.calls()) &&
        findChangedAreas(recorder_.previous(), recorder_.calls(), screen, areas_, scratch_);
    wholeNext_ = false;
    bool drew = true;
    lastPartial_ = false;
    if (partial && areas_.empty()) {
        ++skippedFrames_;
        drew = false;
    } else if (partial && keepsPixels_) {
        for (const Rect& area : areas_) {
            canvas_.beginArea(area, first);
            recorder_.replay(canvas_, &area);
        }
        lastPartial_ = true;
        ++partialFrames_;
    } else {
        canvas_.beginFrame(recorder_.time, first, recorder_.calls());
        recorder_.replay(canvas_);
        ++wholeFrames_;
    }
    canvas_.endFrame();
    return drew;
}

}  // namespace platform::sdl
