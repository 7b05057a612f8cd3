// A 32-bit RGBA texture created at a size, filled from a colour array and uploaded.
// The back end draws the pixels of the last upload; `version` tells it to refresh.
// The pixels are kept once: set pixels wait for apply(), which moves them into place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/errors.h"

namespace platform {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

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
        pending_ = colours;
    }
    // Makes the last pixels set the ones drawn (moved, not copied). Before any upload the
    // texture is fully transparent.
    void apply() {
        if (pending_.empty()) {
            if (uploaded_.empty()) uploaded_.assign(pixelCount(), Rgba{0, 0, 0, 0});
        } else {
            uploaded_ = std::move(pending_);
            pending_.clear();
        }
        ++version_;
    }
    // The uploaded pixels; empty until the first apply().
    const std::vector<Rgba>& pixels() const { return uploaded_; }
    uint64_t version() const { return version_; }

private:
    int w_, h_;
    std::vector<Rgba> pending_, uploaded_;
    uint64_t version_ = 0;
};

}  // namespace platform
