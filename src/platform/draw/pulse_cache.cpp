/*
 * Collects the areas that pulsing calls paint, and keeps their finished pixels in one slot per
 * area and pulse step. The key from lookWithin goes to keepFor before find or keep is used,
 * because find itself compares only the slot and the pixel count, not the key.
 */
#include "platform/draw/pulse_cache.h"

#include "platform/draw/fingerprint.h"
#include "platform/draw/shape_painter.h"

namespace platform {

namespace {

// Nested frames' sides overlap their neighbours': merged, they make one band per side,
// but a top band and a left side would make the whole box.
constexpr float kMostGrowthOfAMerge = 1.25f;

}  // namespace

void findPulseAreas(const std::vector<DrawCall>& calls, std::vector<Rect>& out) {
    out.clear();
    for (const DrawCall& call : calls)
        if (call.pulse >= 0) addPainted(out, call);
    mergeOverlapping(out, kMostGrowthOfAMerge);
}

uint64_t lookWithin(const std::vector<DrawCall>& calls, std::span<const Rect> areas,
                    const DrawCall* first) {
    Fingerprint f;
    for (const Rect& a : areas) f.add(a);
    if (first) f.add(static_cast<int>(first->kind)).add(first->look).add(first->rect);
    for (const DrawCall& call : calls) {
        // A clear counts wherever its area lies; other calls count only when they overlap one of
        // the areas.
        bool meets = call.kind == DrawCall::Kind::Clear;
        for (const Rect& a : areas) meets = meets || overlaps(call.area, a);
        if (!meets) continue;
        f.add(static_cast<int>(call.kind))
            .add(static_cast<uint64_t>(call.id))
            .add(call.look)
            .add(call.area)
            .add(call.hollow);
        // Only whether the call pulses goes in, not its step, so the key holds while the pulse
        // moves on.
        f.add(call.pulse >= 0);
    }
    return f.value();
}

// Needs 0 <= step < kPulseSteps, which callers check first: a larger step would land in the next
// area's slots.
size_t PulseCache::indexOf(size_t area, int step) const {
    return area * kPulseSteps + static_cast<size_t>(step);
}

void PulseCache::keepFor(uint64_t key) {
    if (key == key_) return;
    key_ = key;
    for (Kept& k : kept_) k.valid = false;
}

std::span<const uint32_t> PulseCache::find(size_t area, int step, size_t count) const {
    if (step < 0 || step >= kPulseSteps) return {};
    const size_t at = indexOf(area, step);
    if (at >= kept_.size() || !kept_[at].valid || kept_[at].pixels.size() != count) return {};
    return kept_[at].pixels;
}

std::span<uint32_t> PulseCache::keep(size_t area, int step, size_t count) {
    if (step < 0 || step >= kPulseSteps) return {};
    const size_t at = indexOf(area, step);
    if (at >= kept_.size()) kept_.resize(at + 1);
    Kept& k = kept_[at];
    const size_t held = k.pixels.capacity() * sizeof(uint32_t);
    // The bound matters only when the buffer must grow. Going from room for 100 pixels to 150
    // swaps 400 bytes for 600 in the sum.
    if (count > k.pixels.capacity() && bytes_ - held + count * sizeof(uint32_t) > mostBytes_)
        return {};
    k.pixels.resize(count);
    bytes_ = bytes_ - held + k.pixels.capacity() * sizeof(uint32_t);
    // Set before the caller has filled the room, so a failed fill must be followed by drop.
    k.valid = true;
    return k.pixels;
}

void PulseCache::drop(size_t area, int step) {
    if (step < 0 || step >= kPulseSteps) return;
    const size_t at = indexOf(area, step);
    if (at < kept_.size()) kept_[at].valid = false;
}

}  // namespace platform
