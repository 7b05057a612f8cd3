/*
 * Composes the frames of an animation one over another on a canvas the size of the logical screen.
 * Starting a frame first applies the disposal of the frame before it, then sets the clip rectangle
 * and the colour table that the rows drawn afterwards read. The canvas is stored bottom row first
 * while frames count rows from the top, so row y starts at (height_ - 1 - y) * width_. A reset has
 * to come first, since clipping and row offsets rest on its size.
 */
#include "platform/gif_canvas.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Rgba kClear{0, 0, 0, 0};

}  // namespace

void GifCanvas::reset(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kClear);
    saved_.clear();
    x0_ = x1_ = y0_ = y1_ = 0;
    disposal_ = kGifDisposeNone;
}

void GifCanvas::disposeLast() {
    if (disposal_ == kGifDisposeBackground) {
        // The screen's background is what lies behind the picture: transparent.
        for (int y = y0_; y < y1_; ++y) {
            Rgba* row = &pixels_[static_cast<size_t>(height_ - 1 - y) * width_];
            std::fill(row + x0_, row + x1_, kClear);
        }
    } else if (disposal_ == kGifDisposePrevious && saved_.size() == pixels_.size()) {
        for (int y = y0_; y < y1_; ++y) {
            const size_t start = static_cast<size_t>(height_ - 1 - y) * width_;
            std::copy(saved_.begin() + start + x0_, saved_.begin() + start + x1_,
                      pixels_.begin() + start + x0_);
        }
    }
}

void GifCanvas::beginFrame(const GifFrameArea& area, int disposal, std::span<const Rgba> palette,
                           int transparentIndex) {
    // Must run while the rectangle and disposal_ still describe the previous frame, and before
    // saved_ is taken, so that the copy holds the canvas with that frame already disposed of.
    disposeLast();

    frameLeft_ = area.left;
    frameTop_ = area.top;
    x0_ = std::clamp(area.left, 0, width_);
    // With x0_ as the lower bound the range cannot turn inside out: on a screen 100 wide, left 90
    // and width 20 give [90, 100), and left 120 gives the empty [100, 100).
    x1_ = std::clamp(area.left + std::max(area.width, 0), x0_, width_);
    y0_ = std::clamp(area.top, 0, height_);
    y1_ = std::clamp(area.top + std::max(area.height, 0), y0_, height_);
    disposal_ = disposal;
    if (disposal_ == kGifDisposePrevious) saved_ = pixels_;

    // Alpha 0 in the lookup marks "leave the canvas pixel alone"; a GIF colour is opaque.
    lookup_.fill(kClear);
    const size_t colours = std::min(palette.size(), lookup_.size());
    for (size_t i = 0; i < colours; ++i)
        lookup_[i] = Rgba{palette[i].r, palette[i].g, palette[i].b, 255};
    if (transparentIndex >= 0 && transparentIndex < static_cast<int>(lookup_.size()))
        lookup_[static_cast<size_t>(transparentIndex)] = kClear;
}

void GifCanvas::putRow(int row, const uint8_t* indices) {
    const int y = frameTop_ + row;
    if (row < 0 || y < y0_ || y >= y1_ || x0_ >= x1_) return;
    Rgba* out = &pixels_[static_cast<size_t>(height_ - 1 - y) * width_];
    // Skips the entries that fall left of the screen: with frameLeft_ at -3, x0_ is 0 and reading
    // starts at indices[3].
    const uint8_t* in = indices + (x0_ - frameLeft_);
    for (int x = x0_; x < x1_; ++x, ++in) {
        const Rgba c = lookup_[*in];
        out[x] = c.a != 0 ? c : out[x];  // no branch: runs of transparent and opaque mix
    }
}

}  // namespace platform
