// A 32-bit RGBA texture created at a size, filled from a colour array and uploaded.
// The back end draws the pixels of the last upload; `version` tells it to refresh.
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
        pending_.resize(static_cast<size_t>(width) * height);
    }
    int width() const { return w_; }
    int height() const { return h_; }
    // Rows bottom to top, as the image decoders deliver them. Throws when the count is off.
    void setPixels(const std::vector<Rgba>& colours) {
        if (colours.size() != pending_.size()) throw InvalidArgument("pixel count mismatch");
        pending_ = colours;
    }
    void apply() {
        uploaded_ = pending_;
        ++version_;
    }
    const std::vector<Rgba>& pixels() const { return uploaded_; }
    uint64_t version() const { return version_; }

  private:
    int w_, h_;
    std::vector<Rgba> pending_, uploaded_;
    uint64_t version_ = 0;
};

}  // namespace platform
