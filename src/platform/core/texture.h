// A 32-bit RGBA texture created at a size, filled from a colour array and uploaded.
// The back end draws the pixels of the last upload; `version` tells it to refresh.
// The pixels are kept once: set pixels wait for apply(), which moves them into place.
//
// A texture may also hold its pixels as one byte per pixel, an index into a palette of
// 256 colours shared with other textures (the frames of one GIF). It reads as RGBA like
// any other; it only takes a quarter of the memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/errors.h"

namespace platform {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The colour of every byte value of an indexed texture.
using Palette = std::array<Rgba, 256>;

// Writes the colour of each index into `out`, which is at least as long as `indices`.
inline void expandIndices(std::span<const uint8_t> indices, const Palette& palette,
                          std::span<Rgba> out) {
    for (size_t i = 0; i < indices.size(); ++i) out[i] = palette[indices[i]];
}

class Texture {
  public:
    Texture(int width, int height) : w_(width), h_(height) {
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
            throw InvalidArgument("texture size out of range");
    }
    int width() const { return w_; }
    int height() const { return h_; }
    size_t pixelCount() const { return static_cast<size_t>(w_) * h_; }

    // Rows bottom to top, as the image decoders deliver them. Throws when the count is off.
    void setPixels(const std::vector<Rgba>& colours) {
        if (colours.size() != pixelCount()) throw InvalidArgument("pixel count mismatch");
        pending_ = Store{colours, {}, nullptr};
    }
    // The same, as one palette index per pixel. Throws when the count is off or there is
    // no palette.
    void setIndexedPixels(std::span<const uint8_t> indices,
                          std::shared_ptr<const Palette> palette) {
        if (indices.size() != pixelCount()) throw InvalidArgument("pixel count mismatch");
        if (!palette) throw InvalidArgument("indexed pixels without a palette");
        pending_ = Store{{}, {indices.begin(), indices.end()}, std::move(palette)};
    }

    // Makes the last pixels set the ones drawn (moved, not copied). Before any upload the
    // texture is fully transparent.
    void apply() {
        if (!pending_.empty()) {
            uploaded_ = std::move(pending_);
            pending_ = Store{};
        } else if (uploaded_.empty()) {
            uploaded_.colours.assign(pixelCount(), Rgba{0, 0, 0, 0});
        }
        ++version_;
    }

    // True once something has been uploaded.
    bool uploaded() const { return !uploaded_.empty(); }
    // The uploaded pixels as RGBA, a copy; empty until the first apply().
    std::vector<Rgba> pixels() const {
        std::vector<Rgba> out(uploaded() ? pixelCount() : 0);
        copyPixels(out);
        return out;
    }
    // Writes the uploaded pixels as RGBA into `out`, which holds pixelCount() colours (or
    // nothing before the first apply()). Allocates nothing. Throws when the size is off.
    void copyPixels(std::span<Rgba> out) const {
        if (out.size() != (uploaded() ? pixelCount() : 0))
            throw InvalidArgument("pixel count mismatch");
        if (uploaded_.palette) {
            expandIndices(uploaded_.indices, *uploaded_.palette, out);
        } else {
            std::copy(uploaded_.colours.begin(), uploaded_.colours.end(), out.begin());
        }
    }
    // The uploaded RGBA pixels in place, or nullptr when they are indexed or not uploaded.
    const Rgba* colourData() const {
        return uploaded_.colours.empty() ? nullptr : uploaded_.colours.data();
    }
    // Bytes the uploaded pixels take (a shared palette not counted).
    size_t storedBytes() const {
        return uploaded_.colours.size() * sizeof(Rgba) + uploaded_.indices.size();
    }
    uint64_t version() const { return version_; }

  private:
    // Either colours, or indices with their palette.
    struct Store {
        std::vector<Rgba> colours;
        std::vector<uint8_t> indices;
        std::shared_ptr<const Palette> palette;
        bool empty() const { return colours.empty() && !palette; }
    };
    int w_, h_;
    Store pending_, uploaded_;
    uint64_t version_ = 0;
};

}  // namespace platform
