/*
 * Fits the design area into an output and maps pixels back to design points.
 */
#include "platform/draw/letterbox.h"

#include <algorithm>

namespace platform {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox box;
    box.outputWidth = std::max(outputWidth, 0);
    box.outputHeight = std::max(outputHeight, 0);
    if (outputWidth <= 0 || outputHeight <= 0) return box;
    // The tighter side decides: 1000 x 1280 gives min(1.39, 1) = 1, so the content is 720 wide
    // with margins of 140. Pixel x = 140 maps to 0, and 860 to 720, which is already outside.
    box.scale = std::min(outputWidth / kDesignWidth, outputHeight / kDesignHeight);
    box.offsetX = (outputWidth - box.contentWidth()) / 2.0f;
    box.offsetY = (outputHeight - box.contentHeight()) / 2.0f;
    return box;
}

std::optional<Vec2> Letterbox::toDesign(float px, float py) const {
    if (scale <= 0) return std::nullopt;
    const float x = (px - offsetX) / scale;
    const float y = (py - offsetY) / scale;
    if (x < 0 || y < 0 || x >= kDesignWidth || y >= kDesignHeight) return std::nullopt;
    return Vec2{x, y};
}

}  // namespace platform
