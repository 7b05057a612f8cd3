// Rounded boxes drawn straight into pixels: they look as the triangle mesh of the same
// box does, are exact away from their edges, and stay inside the clip whatever the box.
#include "platform/draw/round_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/draw/mesh.h"
#include "platform/draw/shape_painter.h"
#include "platform/draw/triangle_raster.h"
#include "support/pixel_picture.h"

namespace platform::sdl {
namespace {

constexpr uint32_t kBackground = 0x102030;
constexpr Rgba kFill{250, 170, 40, 255};
constexpr Rgba kBorder{120, 20, 150, 255};

// How far a point lies outside the box's edge (negative inside), as geometry says.
float distanceOut(const RoundBox& box, float x, float y) {
    const float hw = box.rect.w / 2, hh = box.rect.h / 2;
    // A radius past half the shorter side is cut back: 40 on a box 24 high becomes 12.
    const float r = std::clamp(box.radius, 0.0f, std::min(hw, hh));
    // Measured from the rectangle through the corner centres, then reduced by the radius. For a 50
    // x 20 box at the origin with radius 5, the point (55, 10) has qx = 10 and qy = -5, which
    // gives 10 - 5 = 5 outside.
    const float qx = std::abs(x - box.rect.x - hw) - (hw - r);
    const float qy = std::abs(y - box.rect.y - hh) - (hh - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

// The largest difference among the three low bytes; the top byte is left out.
int channelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift : {0, 8, 16})
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

// Blends with the same blendOver as the library on a one-pixel picture, so rounding and pixel
// layout agree and colours can be compared exactly.
uint32_t over(uint32_t dst, Rgba c) {
    Picture one(1, 1, dst);
    return blendOver(one.layout, dst, c.r, c.g, c.b, c.a);
}

TEST(RoundBox, LooksAsTheMeshOfTheSameBox) {
    // Several boxes start at fractions of a pixel, so that their edges cross pixels and the
    // smoothing is compared too.
    const struct {
        const char* name;
        RoundBox box;
    } cases[] = {
        {"fill only", {{4.3f, 3.6f, 50, 28}, 9, kFill}},
        {"fill and border", {{4.3f, 3.6f, 50, 28}, 9, kFill, kBorder, 2}},
        {"thick border, see-through fill",
         {{3, 4, 52.5f, 30}, 12, {250, 170, 40, 128}, kBorder, 5}},
        {"hairline border", {{4, 4, 50, 28}, 7, kFill, kBorder, 0.5f}},
        {"empty frame", {{4.5f, 4.5f, 50, 28}, 10, {0, 0, 0, 0}, kBorder, 2.5f}},
        {"radius past half the height", {{4, 6, 52, 24}, 40, kFill, kBorder, 2}},
        {"square corners", {{4.3f, 4.6f, 50, 28}, 0, kFill, kBorder, 3}},
    };
    for (const auto& c : cases) {
        Picture direct(62, 40, kBackground), meshed(62, 40, kBackground);
        drawRoundBox(direct.target(), c.box);
        Mesh mesh;
        paintBox(mesh, c.box);
        rasteriseTriangles(meshed.target(), mesh.vertices(), mesh.indices());

        long long gaps = 0;
        int largest = 0;
        for (int y = 0; y < direct.height; ++y)
            for (int x = 0; x < direct.width; ++x) {
                const int gap = channelGap(direct.at(x, y), meshed.at(x, y));
                gaps += gap;
                largest = std::max(largest, gap);
            }
        // They may differ only where the edge crosses a pixel (the mesh's corners are
        // chords, its fill ends sharply under the feather), by at most about half the
        // contrast, and little on the whole.
        EXPECT_LE(largest, 128) << c.name;
        // The average over all 2480 pixels catches a small error spread across the box, which the
        // limit on the largest gap would let through.
        EXPECT_LT(static_cast<double>(gaps) / (direct.width * direct.height), 3.0) << c.name;
    }
}

TEST(RoundBox, IsExactAwayFromItsEdgesAndLeavesTheRestAlone) {
    const RoundBox bordered{{6.2f, 5.7f, 48, 26}, 8, {250, 170, 40, 200}, kBorder, 3};
    RoundBox plain = bordered;
    // The border colour stays set, so this also shows that a width of 0 is enough to leave the
    // border out.
    plain.borderWidth = 0;
    for (const RoundBox& box : {bordered, plain}) {
        Picture p(62, 40, kBackground);
        drawRoundBox(p.target(), box);
        const float band = box.borderWidth > 0 ? box.borderWidth : 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Distances are taken at pixel centres. A pixel within half a unit of an edge may
                // be partly covered.
                const float d = distanceOut(box, x + 0.5f, y + 0.5f);
                uint32_t expected = p.at(x, y);  // anything, on the edges
                // With a border of 3, pixels from 0.5 outwards are background, depths 0.5 to 2.5
                // are border and 3.5 or deeper are fill. Those in between keep their own value as
                // the expected one, so they pass whatever they hold.
                if (d >= 0.5f) expected = kBackground;
                if (d <= -(band + 0.5f)) expected = over(kBackground, box.fill);
                if (box.borderWidth > 0 && d >= -(band - 0.5f) && d <= -0.5f)
                    expected = over(kBackground, kBorder);
                EXPECT_EQ(p.at(x, y), expected) << "at " << x << ", " << y;
            }
    }
}

TEST(RoundBox, DrawsOnlyInsideTheClipWhateverTheBox) {
    // Sizes like these don't fit an int, and converting them is undefined in C++, so the drawing
    // code must limit or reject them while they are still floats.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        RoundBox box;
        bool drawsInClip;
    } cases[] = {
        {"reaching past every side", {{-30, -20, 120, 90}, 10, kFill, kBorder, 2}, true},
        {"enormous", {{-1e30f, -1e30f, 3e30f, 3e30f}, 1e30f, kFill, kBorder, 1e29f}, true},
        {"not a number", {{nan, 2, 20, 20}, 4, kFill}, false},
        {"infinitely wide", {{0, 0, inf, 20}, 4, kFill}, false},
        {"no size", {{10, 10, 0, 12}, 4, kFill, kBorder, 2}, false},
        {"nothing to see", {{4, 4, 30, 20}, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, 2}, false},
    };
    for (const auto& c : cases) {
        Picture p(40, 30, kBackground);
        PixelTarget t = p.target();
        // The clip's upper bounds are exclusive: columns 5 to 30 and rows 4 to 21. It leaves a
        // margin on all four sides where a stray pixel would show.
        t.clipX0 = 5, t.clipY0 = 4, t.clipX1 = 31, t.clipY1 = 22;
        drawRoundBox(t, c.box);
        bool drewInside = false;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const bool inClip = x >= 5 && x < 31 && y >= 4 && y < 22;
                if (inClip) {
                    drewInside = drewInside || p.at(x, y) != kBackground;
                } else {
                    EXPECT_EQ(p.at(x, y), kBackground) << c.name << " at " << x << ", " << y;
                }
            }
        // Without this, a box that wrongly drew nothing would pass. A box of no width must draw
        // nothing even though it has a border.
        EXPECT_EQ(drewInside, c.drawsInClip) << c.name;
    }
}

}  // namespace
}  // namespace platform::sdl
