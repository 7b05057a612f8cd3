// The logical-screen canvas that GIF frames are composed on: palette lookup,
// transparency, clipping to the screen, and the disposal of each frame before the next
// one is drawn. Used by the GIF decoder; knows nothing of the file format's parsing.
//
// Most GIFs draw every frame from one palette, and then the canvas is kept as one
// palette index per pixel (a quarter of the memory of RGBA, and frames can be handed
// on as they are). One index value stands for "clear": the first frame's transparent
// index, or a value past the palette. When a frame brings other colours, or may draw
// that value as a colour, the canvas turns into RGBA for good; what it showed stays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/texture.h"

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
    bool empty() const { return width_ == 0; }

    // Starts a frame: applies the previous frame's disposal, remembers the canvas when
    // this frame is to be restored afterwards, and prepares the colour lookup. Colour
    // indices at or past palette.size(), and the transparent index (-1 for none), leave
    // the canvas pixel as it is.
    void beginFrame(const GifFrameArea& area, int disposal, std::span<const Rgba> palette,
                    int transparentIndex);
    // Draws row `row` (0 = the frame's top row) of the current frame from `indices`,
    // which holds the frame's width entries. Rows past the screen are dropped.
    void putRow(int row, const uint8_t* indices);

    // True while the canvas is kept as palette indices.
    bool indexed() const { return mode_ == Mode::Indexed; }
    // Indexed canvas only: one index per pixel, rows from the bottom of the picture to
    // the top, and the colour of every index (clear included).
    const std::vector<uint8_t>& indices() const { return indices_; }
    const std::shared_ptr<const Palette>& palette() const { return palette_; }
    // The canvas as width * height colours, rows from the bottom of the picture to the
    // top. An indexed canvas is expanded into a buffer kept for the next call.
    const std::vector<Rgba>& rgba();

  private:
    // Undecided until the first frame, which tells whether indices can serve.
    enum class Mode { Undecided, Indexed, Rgba };

    size_t pixelCount() const { return static_cast<size_t>(width_) * height_; }
    void decideMode(std::span<const Rgba> palette, int transparentIndex);
    bool fitsIndexed(std::span<const Rgba> palette, int transparentIndex) const;
    void becomeRgba();
    void disposeLast();
    template <typename Pixel>
    void disposeArea(std::vector<Pixel>& pixels, const std::vector<Pixel>& saved, Pixel clear);

    int width_ = 0, height_ = 0;
    Mode mode_ = Mode::Undecided;
    std::vector<Rgba> colours_, savedColours_;
    std::vector<uint8_t> indices_, savedIndices_;
    // Indexed mode: the palette the canvas was begun with, its size, and the clear value.
    std::shared_ptr<const Palette> palette_;
    size_t paletteSize_ = 0;
    uint8_t clearIndex_ = 0;
    // Per index of the current frame: its colour (alpha 0 = leave the pixel). An indexed
    // canvas instead leaves the pixel for `skipIndex_` and every index from paletteSize_.
    std::array<Rgba, 256> lookup_{};
    uint8_t skipIndex_ = 0;
    // The frame drawn last, clipped to the screen: [x0, x1) x [y0, y1), in rows from
    // the top. frameLeft_/frameTop_ are its unclipped origin.
    int frameLeft_ = 0, frameTop_ = 0;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    int disposal_ = kGifDisposeNone;
};

}  // namespace platform
