#include "platform/backends/sdl/internal/frame_painter.h"

namespace platform::sdl {

bool FramePainter::paint(bool whole) {
    canvas_.fitTo(recorder_.time);
    for (DrawCall& call : recorder_.calls()) canvas_.measure(call);
    const Letterbox& box = canvas_.letterbox();
    const Rect screen{0, 0, static_cast<float>(box.outputWidth),
                      static_cast<float>(box.outputHeight)};

    std::optional<std::vector<Rect>> areas;
    if (!whole && !wholeNext_)
        areas = changedAreas(recorder_.previous(), recorder_.calls(), screen);
    wholeNext_ = false;
    const DrawCall* first = recorder_.calls().empty() ? nullptr : &recorder_.calls().front();
    bool drew = true;
    if (areas && areas->empty()) {
        ++skippedFrames_;
        drew = false;
    } else if (areas && keepsPixels_) {
        for (const Rect& area : *areas) {
            canvas_.beginArea(area, first);
            recorder_.replay(canvas_, &area);
        }
        ++partialFrames_;
    } else {
        canvas_.beginFrame(recorder_.time, first);
        recorder_.replay(canvas_);
        ++wholeFrames_;
    }
    canvas_.endFrame();
    return drew;
}

}  // namespace platform::sdl
