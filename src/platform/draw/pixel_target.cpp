/*
 * Checks a pixel target's clip and lays a tinted coverage mask over its pixels. Drawing cuts the
 * mask's rectangle to the clip, then turns each pixel's coverage and the tint's alpha into one
 * blend weight. The check has to come first, because the loops index rows without testing bounds.
 */
#include "platform/draw/pixel_target.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace platform {

namespace {

// v * w / 255, rounded, for v and w in 0..255.
uint32_t scale255(uint32_t v, uint32_t w) {
    // Adding 127 rounds to nearest: 3 * 128 = 384 gives 2, where plain division gives 1.
    return (v * w + 127) / 255;
}

}  // namespace

void checkTarget(const PixelTarget& target) {
    // An empty or inverted clip passes; drawing then finds no pixels and returns.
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
    const long long right = std::min<long long>(static_cast<long long>(x) + width, target.clipX1);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, target.clipY1);
    if (left >= right || top >= bottom) return;
    const uint32_t solid = packPixel(target.layout, tint.r, tint.g, tint.b);
    const bool opaque = tint.a == 255;  // most text: the coverage is the alpha
    const int count = static_cast<int>(right - left);
    for (long long ty = top; ty < bottom; ++ty) {
        // Rows step in bytes, columns in pixels: with x = -3 and clipX0 = 0, reading starts at
        // mask pixel 3.
        const auto* src = reinterpret_cast<const uint32_t*>(
                              mask + static_cast<size_t>(ty - y) * static_cast<size_t>(maskPitch)) +
                          (left - x);
        uint32_t* dst = target.row(static_cast<int>(ty)) + left;
        for (int i = 0; i < count; ++i) {
            const uint32_t coverage = (src[i] >> coverageShift) & 0xFF;
            if (coverage == 0) continue;  // most of a text's box
            const uint32_t a = opaque ? coverage : scale255(coverage, tint.a);
            // Faint coverage can round away: 1 under tint alpha 100 gives 0.
            if (a == 0) continue;
            dst[i] = a == 255 ? solid : blendOver(target.layout, dst[i], tint.r, tint.g, tint.b, a);
        }
    }
}

}  // namespace platform
