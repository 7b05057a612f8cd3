// 32-bit pixels in memory that the software drawing writes straight into: the layout
// of their channels, the clip, and "over" blending as SDL_BLENDMODE_BLEND does it. No
// SDL types here, so it is testable.
#pragma once

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/texture.h"

namespace platform {

// Where the 8-bit channels sit in a 32-bit pixel (bit shifts); a pixel without alpha
// keeps its other bits as they are.
struct PixelLayout {
    int red = 16, green = 8, blue = 0, alpha = 24;
    bool hasAlpha = false;
};

// Pixels rows of `pitch` bytes; drawing stays inside [clipX0, clipX1) x [clipY0, clipY1),
// which must lie within the width and height.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    PixelLayout layout;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;

    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
    }
};

// Throws InvalidArgument when the target has no pixels or its clip reaches outside them.
void checkTarget(const PixelTarget& target);

// An opaque colour as a pixel of the layout (a pixel without alpha gets its unused bits
// cleared, as SDL maps colours).
inline uint32_t packPixel(const PixelLayout& l, uint32_t r, uint32_t g, uint32_t b,
                          uint32_t a = 255) {
    const uint32_t out = (r << l.red) | (g << l.green) | (b << l.blue);
    return l.hasAlpha ? out | (a << l.alpha) : out;
}

// Sets `count` pixels from `row` on to `pixel`, four at a time where the processor can.
inline void fillPixels(uint32_t* row, int count, uint32_t pixel) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
#endif
    for (; i < count; ++i) row[i] = pixel;
}

// "Over": a colour (channels 0..255) with alpha `a` (1..254) on top of the pixel.
// Inline: the drawing loops call it for every see-through pixel.
inline uint32_t blendOver(const PixelLayout& l, uint32_t dst, uint32_t r, uint32_t g, uint32_t b,
                          uint32_t a) {
    const uint32_t keep = 255 - a;
    auto mix = [&](uint32_t src, int shift) {
        return (src * a + ((dst >> shift) & 0xFF) * keep + 127) / 255;
    };
    const uint32_t outA = l.hasAlpha ? a + (((dst >> l.alpha) & 0xFF) * keep + 127) / 255 : 0;
    return packPixel(l, mix(r, l.red), mix(g, l.green), mix(b, l.blue), outA);
}

// Draws a coverage mask tinted with `tint`: `mask` holds `width` x `height` pixels in
// rows of `maskPitch` bytes, each pixel's coverage in the bits at `coverageShift`; the
// mask's top-left corner goes to (x, y) and only what lies in the clip is drawn. This is
// how white text with alpha, tinted, is laid over the picture.
void drawTintedMask(const PixelTarget& target, const uint8_t* mask, int maskPitch, int width,
                    int height, int coverageShift, int x, int y, Rgba tint);

}  // namespace platform
