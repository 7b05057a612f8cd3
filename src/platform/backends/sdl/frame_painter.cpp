#include "platform/backends/sdl/internal/frame_painter.h"

#include "platform/draw/shape_painter.h"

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
    // A pulse's steps are no change there: its areas are painted apart.
    const bool partial =
        !whole && !wholeNext_ && !canvas_.marginsChange(recorder_.calls()) &&
        findChangedAreas(recorder_.previous(), recorder_.calls(), screen, areas_, scratch_);
    findPulseAreas(recorder_.calls(), pulseAreas_);
    const int step = pulseAreas_.empty() ? -1 : pulseStep(recorder_.time);
    const bool pulsed = step != shownStep_;
    wholeNext_ = false;
    bool drew = true;
    lastPartial_ = false;
    if (partial && areas_.empty() && !pulsed) {
        ++skippedFrames_;
        drew = false;
    } else if (partial && keepsPixels_) {
        painted_ = areas_;  // its room kept: no allocation once grown
        for (const Rect& area : areas_) {
            canvas_.beginArea(area, first);
            recorder_.replay(canvas_, &area);
        }
        if (pulsed) paintPulses(step, first);
        lastPartial_ = true;
        ++partialFrames_;
    } else {
        canvas_.beginFrame(recorder_.time, first, recorder_.calls());
        recorder_.replay(canvas_);
        ++wholeFrames_;
    }
    shownStep_ = step;
    canvas_.endFrame();
    return drew;
}

void FramePainter::paintPulses(int step, const DrawCall* first) {
    // The kept pixels hold what every call drawn in these areas drew, which the key
    // tells: anything else there changing forgets them.
    pulses_.keepFor(lookWithin(recorder_.calls(), pulseAreas_, first));
    for (size_t i = 0; i < pulseAreas_.size(); ++i) {
        const Rect& area = pulseAreas_[i];
        const SDL_Rect pixels = canvas_.areaPixels(area);
        if (pixels.w <= 0 || pixels.h <= 0) continue;
        painted_.push_back(area);
        const size_t count = static_cast<size_t>(pixels.w) * static_cast<size_t>(pixels.h);
        if (const auto kept = pulses_.find(i, step, count);
            !kept.empty() && canvas_.writePixels(pixels, kept)) {
            ++keptPulseAreas_;
            continue;
        }
        canvas_.beginArea(area, first);
        recorder_.replay(canvas_, &area);
        if (const auto room = pulses_.keep(i, step, count);
            !room.empty() && !canvas_.readPixels(pixels, room))
            pulses_.drop(i, step);
    }
}

}  // namespace platform::sdl
