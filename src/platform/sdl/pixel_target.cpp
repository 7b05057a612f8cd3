/*
 * Blends a one-colour tint through a coverage mask into 32-bit pixels in memory. The target's clip
 * is validated first and the mask rectangle is then cut down to that clip, so the pixel loops can
 * write without bounds tests of their own. Each pixel is left alone, overwritten or blended,
 * depending on its coverage times the tint's alpha.
 */
#include "platform/sdl/pixel_target.h"

#include <algorithm>

#include "platform/errors.h"

namespace platform::sdl {

namespace {

uint32_t channel(uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

// v * w / 255, rounded, for v and w in 0..255.
uint32_t scale255(uint32_t v, uint32_t w) {
    // Adding 127 rounds to the nearest: v = 1 gives 255 / 255 = 1 for w = 128 but 254 / 255 = 0
    // for w = 127.
    return (v * w + 127) / 255;
}

}  // namespace

void checkTarget(const PixelTarget& target) {
    // An inverted clip (clipX0 > clipX1) passes this test; drawTintedMask then finds left >= right
    // and draws nothing.
    if (!target.pixels || target.clipX0 < 0 || target.clipY0 < 0 || target.clipX1 > target.width ||
        target.clipY1 > target.height)
        throw InvalidArgument("pixel target clip lies outside its pixels");
}

void drawTintedMask(const PixelTarget& target, const uint8_t* mask, int maskPitch, int width,
                    int height, int coverageShift, int x, int y, Rgba tint) {
    checkTarget(target);
    if (!mask || width <= 0 || height <= 0 || tint.a == 0) return;
    // The part of the mask inside the clip, in target pixels; 64-bit sums cannot overflow.
    const long long left = std::max<long long>(x, target.clipX0);
    const long long top = std::max<long long>(y, target.clipY0);
    // With x = -3, width 10 and a clip of 0..5, left is 0 and right is 5, so reading starts at
    // mask column 3.
    const long long right = std::min<long long>(static_cast<long long>(x) + width, target.clipX1);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, target.clipY1);
    if (left >= right || top >= bottom) return;
    const uint32_t solid = packPixel(target.layout, tint.r, tint.g, tint.b);
    for (long long ty = top; ty < bottom; ++ty) {
        // maskPitch counts bytes, so the row offset is applied before the cast to 32-bit pixels.
        const auto* src = reinterpret_cast<const uint32_t*>(
            mask + static_cast<size_t>(ty - y) * static_cast<size_t>(maskPitch));
        uint32_t* row = target.row(static_cast<int>(ty));
        for (long long tx = left; tx < right; ++tx) {
            const uint32_t coverage = channel(src[tx - x], coverageShift);
            const uint32_t a = scale255(coverage, tint.a);
            // At 0 the pixel stays untouched; 255 is reached only when coverage and tint alpha are
            // both 255, and then no blending is needed.
            if (a == 0) continue;
            row[tx] =
                a == 255 ? solid : blendOver(target.layout, row[tx], tint.r, tint.g, tint.b, a);
        }
    }
}

}  // namespace platform::sdl
