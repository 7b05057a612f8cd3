// A small picture of 32-bit pixels in memory to draw into, for the tests of drawing
// straight into pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_target.h"

namespace platform::sdl {

// By default XRGB (red at bit 16, no alpha).
struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    PixelLayout layout;
    Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(w * h, fill) {}

    PixelTarget target() {
        PixelTarget t;
        t.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        t.pitch = width * 4;
        t.width = width;
        t.height = height;
        t.layout = layout;
        t.clipX1 = width;
        t.clipY1 = height;
        return t;
    }
    uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    uint32_t red(int x, int y) const { return (at(x, y) >> layout.red) & 0xFF; }
};

}  // namespace platform::sdl
