// Reduces the colours of a set of pictures to at most 255 (median cut), so that the
// pictures can share one GIF palette whose entry 0 stays free for transparency.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "picture.h"

namespace emotes {

using Rgb8 = std::array<uint8_t, 3>;

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;  // top row first; 0 = transparent
};

struct Quantised {
    std::vector<Rgb8> palette;  // entry 0 is the transparent slot
    std::vector<IndexedPicture> pictures;
};

// A pixel at least half covered becomes opaque in its own colour; the rest transparent.
Quantised quantise(const std::vector<const Picture*>& pictures);

}  // namespace emotes
