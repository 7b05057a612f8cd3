// Upright rounded boxes (buttons, panels, text fields) drawn straight into 32-bit pixels
// for the software renderer. They look as the triangle mesh of the same box does: a
// fill, a border band inside the edge, and edges that fade over one pixel. Worked out
// from each pixel's distance to the edge, a box costs a few pixels of work per row where
// its mesh costs a couple of hundred thin triangles. No SDL types here, so it is testable.
#pragma once

#include "platform/draw/pixel_target.h"
#include "platform/ui/canvas.h"

namespace platform {

struct RoundBox {
    Rect rect;         // pixels
    float radius = 0;  // of the corners; at most half the shorter side counts
    Rgba fill{0, 0, 0, 0};
    Rgba border{0, 0, 0, 0};
    float borderWidth = 0;  // pixels; a band this wide inside the edge (none when 0)
};

// Draws the box into `target`, inside its clip, blended "over" what is there. A box
// with a size or position that is not a finite number draws nothing.
void drawRoundBox(const PixelTarget& target, const RoundBox& box);

}  // namespace platform
