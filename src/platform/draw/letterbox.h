// The mapping between design units (portrait 720 x 1280, y down) and the pixels of a
// window: the design area is scaled uniformly to fit and centred, and the bands left
// over on two sides (the letterbox margins) show no scene and take no clicks.
#pragma once

#include <optional>

#include "platform/core/vec.h"

namespace platform {

inline constexpr float kDesignWidth = 720.0f;
inline constexpr float kDesignHeight = 1280.0f;

struct Letterbox {
    float scale = 0;                 // pixels per design unit
    float offsetX = 0, offsetY = 0;  // top-left corner of the design area, in pixels
    int outputWidth = 0, outputHeight = 0;

    // The fit of the design area into an output of that many pixels. A size of zero or
    // less gives scale 0: nothing is drawn and every point is in the margin.
    static Letterbox fit(int outputWidth, int outputHeight);

    float contentWidth() const { return kDesignWidth * scale; }
    float contentHeight() const { return kDesignHeight * scale; }

    Vec2 toPixels(Vec2 design) const {
        return {offsetX + design.x * scale, offsetY + design.y * scale};
    }
    // The design point under a pixel, or nullopt when the pixel lies in a margin (or
    // outside the output).
    std::optional<Vec2> toDesign(float px, float py) const;
};

}  // namespace platform
