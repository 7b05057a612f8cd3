// The logical-screen canvas that GIF frames are composed on: palette lookup,
// transparency, clipping to the screen, and the disposal of each frame before the next
// one is drawn. Used by the GIF decoder; knows nothing of the file format's parsing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/texture.h"

namespace platform {

// A frame's rectangle as the file places it on the logical screen; it may reach past
// the screen's edges (the part outside is dropped).
struct GifFrameArea {
    int left = 0, top = 0, width = 0, height = 0;
};

// Disposal methods of a graphics control block; other values act as kGifDisposeNone.
inline constexpr int kGifDisposeNone = 0;
inline constexpr int kGifDisposeKeep = 1;
inline constexpr int kGifDisposeBackground = 2;
inline constexpr int kGifDisposePrevious = 3;

class GifCanvas {
  public:
    // Sets the screen size (both at least 1) and clears to transparent; forgets any frame.
    void reset(int width, int height);
    bool empty() const { return pixels_.empty(); }

    // Starts a frame: applies the previous frame's disposal, remembers the canvas when
    // this frame is to be restored afterwards, and prepares the colour lookup. Colour
    // indices at or past palette.size(), and the transparent index (-1 for none), leave
    // the canvas pixel as it is.
    void beginFrame(const GifFrameArea& area, int disposal, std::span<const Rgba> palette,
                    int transparentIndex);
    // Draws row `row` (0 = the frame's top row) of the current frame from `indices`,
    // which holds the frame's width entries. Rows past the screen are dropped.
    void putRow(int row, const uint8_t* indices);

    // Rows from the bottom of the picture to the top; width * height colours.
    const std::vector<Rgba>& pixels() const { return pixels_; }

  private:
    void disposeLast();

    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_, saved_;
    std::array<Rgba, 256> lookup_{};
    // The frame drawn last, clipped to the screen: [x0, x1) x [y0, y1), in rows from
    // the top. frameLeft_/frameTop_ are its unclipped origin.
    int frameLeft_ = 0, frameTop_ = 0;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    int disposal_ = kGifDisposeNone;
};

}  // namespace platform
