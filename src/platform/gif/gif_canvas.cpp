/*
 * Composes frames onto one canvas, stored bottom row first while frames arrive top row first.
 * After reset(), each frame is a beginFrame() followed by putRow() calls. A frame's disposal waits
 * until the next beginFrame(), so in between the canvas shows the finished picture. The first
 * frame picks index or colour storage, and a later one can only switch from indices to colours,
 * until the next reset().
 */
#include "platform/gif/gif_canvas.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Rgba kClear{0, 0, 0, 0};

}  // namespace

void GifCanvas::reset(int width, int height) {
    width_ = width;
    height_ = height;
    // Undecided mode makes the first beginFrame() skip disposal and choose the storage; no pixels
    // are allocated until then.
    mode_ = Mode::Undecided;
    colours_.clear();
    indices_.clear();
    savedColours_.clear();
    savedIndices_.clear();
    palette_.reset();
    paletteSize_ = 0;
    x0_ = x1_ = y0_ = y1_ = 0;
    disposal_ = kGifDisposeNone;
}

void GifCanvas::decideMode(std::span<const Rgba> palette, int transparentIndex) {
    const bool hasTransparent = transparentIndex >= 0 && transparentIndex < 256;
    if (!hasTransparent && palette.size() >= 256) {
        // Every value may be drawn as a colour: nothing is left to stand for clear.
        mode_ = Mode::Rgba;
        colours_.assign(pixelCount(), kClear);
        return;
    }
    mode_ = Mode::Indexed;
    // With 16 colours and no transparent index, clear is 255, which no palette entry uses. With
    // transparent index 5 it is 5, inside the palette, so that entry is overwritten with clear
    // after the copy loop.
    clearIndex_ = static_cast<uint8_t>(hasTransparent ? transparentIndex : 255);
    paletteSize_ = std::min<size_t>(palette.size(), 256);
    // A new palette object is built each time, so a pointer handed out earlier by palette() keeps
    // its colours.
    auto colours = std::make_shared<Palette>();
    colours->fill(kClear);
    for (size_t i = 0; i < paletteSize_; ++i)
        (*colours)[i] = Rgba{palette[i].r, palette[i].g, palette[i].b, 255};
    (*colours)[clearIndex_] = kClear;
    palette_ = std::move(colours);
    indices_.assign(pixelCount(), clearIndex_);
}

bool GifCanvas::fitsIndexed(std::span<const Rgba> palette, int transparentIndex) const {
    // putRow() takes its drawing limit from paletteSize_, so a palette of another length cannot
    // share the indices even if the common colours match.
    if (palette.size() != paletteSize_) return false;
    // If clear is 5 of 16 colours, a frame with another transparent index, or none, could draw 5
    // as a colour. A clear value past the palette is never drawn, so any transparent index will
    // do.
    if (clearIndex_ < paletteSize_ && clearIndex_ != transparentIndex) return false;
    for (size_t i = 0; i < paletteSize_; ++i) {
        if (i == clearIndex_) continue;
        const Rgba& a = palette[i];
        const Rgba& b = (*palette_)[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
    }
    return true;
}

void GifCanvas::becomeRgba() {
    // Must run while the mode is still Indexed, as it expands the indices and palette that are
    // released next. The saved indices can go too: beginFrame() has already applied the last
    // disposal.
    rgba();
    indices_.clear();
    savedIndices_.clear();
    palette_.reset();
    mode_ = Mode::Rgba;
}

template <typename Pixel>
void GifCanvas::disposeArea(std::vector<Pixel>& pixels, const std::vector<Pixel>& saved,
                            Pixel clear) {
    if (disposal_ == kGifDisposeBackground) {
        // The screen's background is what lies behind the picture: transparent.
        for (int y = y0_; y < y1_; ++y) {
            // Flips the row: on a screen 4 high, y = 0 is stored as row 3.
            Pixel* row = &pixels[static_cast<size_t>(height_ - 1 - y) * width_];
            std::fill(row + x0_, row + x1_, clear);
        }
    } else if (disposal_ == kGifDisposePrevious && saved.size() == pixels.size()) {
        for (int y = y0_; y < y1_; ++y) {
            const size_t start = static_cast<size_t>(height_ - 1 - y) * width_;
            std::copy(saved.begin() + start + x0_, saved.begin() + start + x1_,
                      pixels.begin() + start + x0_);
        }
    }
}

void GifCanvas::disposeLast() {
    if (mode_ == Mode::Indexed) {
        disposeArea(indices_, savedIndices_, clearIndex_);
    } else if (mode_ == Mode::Rgba) {
        disposeArea(colours_, savedColours_, kClear);
    }
}

void GifCanvas::beginFrame(const GifFrameArea& area, int disposal, std::span<const Rgba> palette,
                           int transparentIndex) {
    // Comes first because it needs the previous frame's rectangle, disposal and storage mode,
    // which the lines below replace.
    disposeLast();
    if (mode_ == Mode::Undecided) {
        decideMode(palette, transparentIndex);
    } else if (mode_ == Mode::Indexed && !fitsIndexed(palette, transparentIndex)) {
        becomeRgba();
    }

    frameLeft_ = area.left;
    frameTop_ = area.top;
    x0_ = std::clamp(area.left, 0, width_);
    // Using x0_ as the lower bound keeps the range from inverting. On a screen 8 wide, left -3 and
    // width 10 give [0, 7), and left 20 gives the empty [8, 8).
    x1_ = std::clamp(area.left + std::max(area.width, 0), x0_, width_);
    y0_ = std::clamp(area.top, 0, height_);
    y1_ = std::clamp(area.top + std::max(area.height, 0), y0_, height_);
    disposal_ = disposal;
    // The copy is taken after the old disposal and any switch to RGBA, so it holds what lay behind
    // this frame, in the storage that disposal will use.
    if (disposal_ == kGifDisposePrevious) {
        if (mode_ == Mode::Indexed) {
            savedIndices_ = indices_;
        } else {
            savedColours_ = colours_;
        }
    }

    // Alpha 0 in the lookup marks "leave the canvas pixel alone"; a GIF colour is opaque.
    const size_t colours = std::min(palette.size(), lookup_.size());
    lookup_.fill(kClear);
    for (size_t i = 0; i < colours; ++i)
        lookup_[i] = Rgba{palette[i].r, palette[i].g, palette[i].b, 255};
    const bool hasTransparent =
        transparentIndex >= 0 && transparentIndex < static_cast<int>(lookup_.size());
    if (hasTransparent) lookup_[static_cast<size_t>(transparentIndex)] = kClear;
    // Without a transparent index an indexed canvas has fewer than 256 colours, so 255
    // is past the palette and left anyway.
    skipIndex_ = static_cast<uint8_t>(hasTransparent ? transparentIndex : 255);
}

void GifCanvas::putRow(int row, const uint8_t* indices) {
    const int y = frameTop_ + row;
    if (row < 0 || y < y0_ || y >= y1_ || x0_ >= x1_) return;
    const size_t start = static_cast<size_t>(height_ - 1 - y) * width_ + x0_;
    // Skips the entries cut off at the left edge: with the frame at -3 and x0_ at 0, reading
    // starts at entry 3.
    const uint8_t* in = indices + (x0_ - frameLeft_);
    const int count = x1_ - x0_;
    // Locals and no branches, so that the loops vectorise: runs of transparent and
    // opaque pixels mix.
    if (mode_ == Mode::Indexed) {
        // With no colours nothing can be drawn, and paletteSize_ - 1 would wrap to 255 and let
        // every index through.
        if (paletteSize_ == 0) return;
        uint8_t* out = indices_.data() + start;
        const uint8_t skip = skipIndex_;
        // The limit is inclusive because a palette of 256 does not fit in a byte, while 255 does.
        const uint8_t last = static_cast<uint8_t>(paletteSize_ - 1);
        for (int i = 0; i < count; ++i) {
            const uint8_t v = in[i], old = out[i];
            out[i] = (v == skip || v > last) ? old : v;
        }
    } else {
        Rgba* out = colours_.data() + start;
        const Rgba* lookup = lookup_.data();
        for (int i = 0; i < count; ++i) {
            const Rgba c = lookup[in[i]];
            out[i] = c.a != 0 ? c : out[i];
        }
    }
}

const std::vector<Rgba>& GifCanvas::rgba() {
    // An indexed canvas is expanded again on each call, so colours fetched earlier do not follow
    // later drawing. In RGBA mode the returned vector is the live canvas itself.
    if (mode_ == Mode::Indexed) {
        colours_.resize(pixelCount());
        expandIndices(indices_, *palette_, colours_);
    } else if (mode_ == Mode::Undecided) {
        colours_.assign(pixelCount(), kClear);
    }
    return colours_;
}

}  // namespace platform
