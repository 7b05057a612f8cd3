// The drawing of one frame as a list of calls, each with a fingerprint of everything
// that decides its pixels, so that a frame that looks like the last one is not drawn
// again and a frame that differs in a few places is redrawn only there. No SDL types.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/canvas.h"

namespace platform {

struct DrawCall {
    enum class Kind { Clear, Image, Label, TextInput };
    Kind kind = Kind::Clear;
    // The widget drawn; valid only until the end of the frame it was recorded in.
    const Component* widget = nullptr;
    // The widget's identity across frames (its address as a number, never read through);
    // 0 for a clear.
    std::uintptr_t id = 0;
    Rect rect;             // design units
    bool focused = false;  // text inputs
    Rgba colour;           // clears
    // Fingerprint of everything that decides the pixels, but for a pulse's step.
    uint64_t look = 0;
    // A pulsing image's step of the pulse (pulseStep), which with `look` decides its
    // pixels; -1 for everything else.
    int pulse = -1;
    // Pixels it may paint, filled in by whoever draws it; for a pulsing image, at every
    // step of its pulse.
    Rect area;
    // When > 0 it paints only a band this many pixels wide inside the edge of `area` (an
    // empty frame), so a change to it touches that band only.
    float hollow = 0;
};

class FrameRecorder : public Canvas {
  public:
    // Starts a new frame; the calls of the last one are kept as `previous()`.
    void begin();
    const std::vector<DrawCall>& calls() const { return calls_; }
    std::vector<DrawCall>& calls() { return calls_; }
    const std::vector<DrawCall>& previous() const { return previous_; }
    // Forgets the last frame, so the next one counts as all new (after a resize).
    void forgetPrevious() { previous_.clear(); }

    // Draws the recorded calls onto `target`, in order; only those whose area meets
    // `within` when given. Only during the frame they were recorded in.
    void replay(Canvas& target, const Rect* within = nullptr) const;

    void clear(Rgba colour) override;
    void drawImage(const Image& image, const Rect& rect) override;
    void drawLabel(const Label& label, const Rect& rect) override;
    void drawTextInput(const TextInput& input, const Rect& rect, bool focused) override;

  private:
    DrawCall& add(DrawCall::Kind kind, const Component& widget, const Rect& rect, uint64_t look);

    std::vector<DrawCall> calls_, previous_;
};

// The pixel areas to redraw between two frames whose calls carry their areas: those of
// calls that are new, gone or look different, merged where they overlap. Empty when
// nothing changed; nullopt when the calls that stayed changed order, or when the areas
// cover more than `wholeFraction` of `screen` (then redraw everything).
std::optional<std::vector<Rect>> changedAreas(const std::vector<DrawCall>& before,
                                              const std::vector<DrawCall>& now, const Rect& screen,
                                              float wholeFraction = 0.5f);

// What finding the changes works in, kept from frame to frame so that, once grown to
// the size of a frame, it allocates nothing.
struct ChangeScratch {
    std::vector<std::pair<std::uintptr_t, size_t>> earlier;  // (id, index in before), by id
    std::vector<char> kept;
};
// changedAreas into `areas` (cleared first): false where that gives nullopt.
bool findChangedAreas(const std::vector<DrawCall>& before, const std::vector<DrawCall>& now,
                      const Rect& screen, std::vector<Rect>& areas, ChangeScratch& scratch,
                      float wholeFraction = 0.5f);

// Whether two rectangles overlap (touching edges do not).
bool overlaps(const Rect& a, const Rect& b);

// Adds the areas a call (with its area measured) paints: its area, or the four sides of
// a hollow one.
void addPainted(std::vector<Rect>& out, const DrawCall& call);
// Merges overlapping areas into the rectangle round both until none overlap, but for
// two whose rectangle would be more than `mostGrowth` times the two together (the
// sides of a frame, which overlap at the corners, are then kept apart).
void mergeOverlapping(std::vector<Rect>& areas,
                      float mostGrowth = std::numeric_limits<float>::infinity());

}  // namespace platform
