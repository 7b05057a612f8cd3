// The pixels of the areas that pulsing images paint, kept for each step of the pulse
// while everything else drawn there stays as it was: at rest a pulsing highlight is
// then drawn again by copying its kept pixels back, not by drawing the board under it.
// What was drawn there is told by a fingerprint (lookWithin); another one forgets
// everything kept. No SDL types here, so it is testable. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/draw/frame_recorder.h"

namespace platform {

// The areas that the pulsing calls of a frame (with their areas measured) paint at any
// step, in `out` (cleared first): the sides of a frame apart, overlapping ones merged
// where that adds little.
void findPulseAreas(const std::vector<DrawCall>& calls, std::vector<Rect>& out);

// A fingerprint of everything that decides the pixels within `areas` but a pulse's step:
// the calls that may paint there (each one's kind, identity, look and area, in order),
// clears, and `first`, which decides whether an area is cleared before it is redrawn.
uint64_t lookWithin(const std::vector<DrawCall>& calls, std::span<const Rect> areas,
                    const DrawCall* first);

class PulseCache {
  public:
    // At most this many bytes of pixels are kept; past it, steps are drawn as before.
    static constexpr size_t kDefaultMostBytes = 16u << 20;
    explicit PulseCache(size_t mostBytes = kDefaultMostBytes) : mostBytes_(mostBytes) {}

    // Forgets what is kept unless it was kept for `key` (lookWithin of the areas). The
    // room stays, so that keeping again allocates nothing.
    void keepFor(uint64_t key);
    // The kept pixels of area number `area` at the pulse's `step`, `count` of them (as
    // they were kept); empty when none are kept. Valid until the next keepFor or keep.
    std::span<const uint32_t> find(size_t area, int step, size_t count) const;
    // Room for `count` pixels of `area` at `step`, which the caller fills at once; an
    // empty span when that would pass the bound of bytes.
    std::span<uint32_t> keep(size_t area, int step, size_t count);
    // Forgets one area's step (when filling its room failed).
    void drop(size_t area, int step);

    size_t bytes() const { return bytes_; }  // the room held, kept or not

  private:
    struct Kept {
        std::vector<uint32_t> pixels;
        bool valid = false;
    };
    size_t indexOf(size_t area, int step) const;

    size_t mostBytes_;
    uint64_t key_ = 0;
    std::vector<Kept> kept_;  // [area * kPulseSteps + step]
    size_t bytes_ = 0;
};

}  // namespace platform
