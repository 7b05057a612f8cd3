// Plans how a sequence of indexed pictures is stored as GIF frames: each frame holds
// only the rectangle that differs from what the player shows before it, and the frame
// before it is either kept or cleared to transparent, whichever costs fewer bytes.
// "Restore to previous" is not used: simpler players (SDL_image 2.6 among them) do not
// support it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "palette.h"

namespace emotes {

inline constexpr int kKeep = 1;        // leave the frame in place
inline constexpr int kBackground = 2;  // clear the frame's rectangle afterwards

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    void include(int x, int y);
    void include(const Rect& r);
};

// One stored frame: a rectangle of palette indices, where 0 leaves the canvas alone.
struct StoredFrame {
    Rect area;
    std::vector<uint8_t> indices;
    int delay = 0;
    int disposal = kKeep;
};

// `cost` tells how many bytes a frame takes once encoded. A GIF player starting from a
// clear screen shows exactly each picture in turn. The first frame covers the whole
// screen and the last one clears it, for players that take their size from the first
// frame or do not clear the screen themselves when they loop.
std::vector<StoredFrame> planFrames(const std::vector<IndexedPicture>& pictures,
                                    const std::vector<int>& delays,
                                    const std::function<size_t(const StoredFrame&)>& cost);

}  // namespace emotes
