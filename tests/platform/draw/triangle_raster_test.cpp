// Drawing straight into memory: triangles (coverage by pixel centres, seams that never
// blend twice, colours blended "over" what is there, the clip, the channel layout),
// rectangles of a mesh, and tinted coverage masks (text).
#include "platform/draw/triangle_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/errors.h"
#include "platform/draw/mesh.h"
#include "platform/draw/pixel_target.h"
#include "support/pixel_picture.h"

namespace platform::sdl {
namespace {

// Half alpha makes the number of blends readable: over black, one blend gives (255 * 128 + 127) /
// 255 = 128, while a second one on the same pixel gives 192. The seam tests rest on this, since 0
// then means a gap, 128 one blend, and 192 an overlap.
constexpr Rgba kWhiteHalf{255, 255, 255, 128};

struct Shape {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
};

// Vertex 0 is the centre and the outline starts at vertex 1. The modulo closes the ring: with four
// outline points the last triangle is 0, 4, 1. Neighbouring triangles share a full spoke with
// identical endpoints.
Shape fan(std::vector<Vec2> outline, Vec2 centre, Rgba colour) {
    Shape s;
    s.vertices.push_back({centre, colour});
    for (Vec2 p : outline) s.vertices.push_back({p, colour});
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) s.indices.insert(s.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    return s;
}

void draw(Picture& p, const Shape& s) {
    rasteriseTriangles(p.target(), s.vertices, s.indices);
}

// Cross product of a->b and a->(x, y): its sign tells on which side of the edge the point lies,
// and it is zero on the line itself.
float side(Vec2 a, Vec2 b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Compares the rasteriser with an independent test of each pixel centre against the three edges.
// In the thin sliver only pixels 0 to 3 of row 2 are covered: its upper edge passes y = 2.5 at x =
// 4.15, so the centre at 4.5 is already outside.
TEST(TriangleRaster, OpaqueTrianglesCoverThePixelsWhoseCentresLieInside) {
    const struct {
        const char* name;
        Vec2 a, b, c;
    } cases[] = {
        {"clockwise", {1.2f, 0.7f}, {14.6f, 3.1f}, {5.3f, 11.8f}},
        {"anticlockwise", {1.2f, 0.7f}, {5.3f, 11.8f}, {14.6f, 3.1f}},
        {"thin sliver", {0.3f, 2.2f}, {15.7f, 3.4f}, {0.3f, 2.9f}},
        {"reaching past the picture", {-6.1f, -4.3f}, {22.2f, 5.1f}, {3.3f, 19.7f}},
    };
    for (const auto& c : cases) {
        Picture p(16, 12);
        const Rgba red{255, 0, 0, 255};
        draw(p, {{{c.a, red}, {c.b, red}, {c.c, red}}, {0, 1, 2}});
        // The third corner is by definition on the inner side of a->b, so its sign is the sign of
        // "inside". It is positive for the first case and negative for the second, which swaps b
        // and c; multiplying by it lets one test serve both windings.
        const float sign = side(c.a, c.b, c.c.x, c.c.y) > 0 ? 1.0f : -1.0f;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // The comparison is strict, so a centre exactly on an edge would be expected to
                // stay empty. The rule for such ties is tested separately below; corners added
                // here should keep their edges off the pixel centres.
                const bool inside = side(c.a, c.b, px, py) * sign > 0 &&
                                    side(c.b, c.c, px, py) * sign > 0 &&
                                    side(c.c, c.a, px, py) * sign > 0;
                EXPECT_EQ(p.at(x, y), inside ? 0xFF0000u : 0u) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(TriangleRaster, TrianglesSharingEdgesBlendEachPixelOnce) {
    // A square split on its diagonal (pixel centres lie exactly on it) and an octagon as
    // a fan: half-transparent white over black shows one even grey, no seams, no gaps.
    const Shape shapes[] = {
        fan({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {4, 4}, kWhiteHalf),
        {{{{0, 0}, kWhiteHalf}, {{8, 0}, kWhiteHalf}, {{8, 8}, kWhiteHalf}, {{0, 8}, kWhiteHalf}},
         {0, 1, 2, 0, 2, 3}},
        fan({{4, 0}, {7, 1}, {8, 4}, {7, 7}, {4, 8}, {1, 7}, {0, 4}, {1, 1}}, {4.25f, 3.5f},
            kWhiteHalf),
    };
    for (const Shape& s : shapes) {
        Picture p(8, 8);
        draw(p, s);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Zero is allowed because the octagon leaves the corners of the picture empty.
                const uint32_t r = p.red(x, y);
                EXPECT_TRUE(r == 0 || r == 128) << r << " at " << x << "," << y;
            }
        // Without these two checks an empty picture would pass the loop above. The centres of both
        // pixels, (3.5, 3.5) and (4.5, 4.5), lie on the diagonal of the square, so they are also
        // where a missed or doubled seam would show.
        EXPECT_EQ(p.red(3, 3), 128u);
        EXPECT_EQ(p.red(4, 4), 128u);
    }
}

TEST(TriangleRaster, PiecesMeetingOnAnUprightLineThroughPixelCentresLeaveNoGap) {
    // Like the side and corner pieces of a rounded box: a tall rectangle and a short one
    // beside it share only the line x = edge, with different endpoints on it.
    for (float edge : {2.5f, 3.5f, 5.5f})
        for (float top : {0.0f, 1.25f, 2.0f}) {
            Picture p(8, 12);
            // Builds a box from two triangles split on the diagonal from (x0, y0) to (x1, y1), so
            // each box also has an inner seam that must blend once.
            auto quad = [](float x0, float y0, float x1, float y1) {
                return Shape{{{{x0, y0}, kWhiteHalf},
                              {{x1, y0}, kWhiteHalf},
                              {{x1, y1}, kWhiteHalf},
                              {{x0, y1}, kWhiteHalf}},
                             {0, 1, 2, 0, 2, 3}};
            };
            // The two boxes go through separate calls, so the second cannot know which pixels the
            // first has filled. Who owns a centre lying on the shared line must follow from the
            // geometry alone.
            draw(p, quad(0, 0, edge, 12));
            draw(p, quad(edge, top, 8, top + 5.5f));
            const int column = static_cast<int>(edge);  // its centre lies on the line
            // Adding 2 picks a row well inside the short box as well: for top = 1.25 it is row 3,
            // whose centre 3.5 lies between 1.25 and 6.75. There both boxes touch the line, so
            // exactly one of them has to fill the pixel.
            EXPECT_EQ(p.red(column, static_cast<int>(top) + 2), 128u) << edge << " " << top;
            // The whole picture is checked, not just the column, because a wrong tie can also
            // appear on the diagonals or on the ends of the short box.
            for (uint32_t v : p.pixels) {
                const uint32_t r = (v >> 16) & 0xFF;
                EXPECT_TRUE(r == 0 || r == 128) << r << " with the line at " << edge;
            }
        }
}

TEST(TriangleRaster, ColoursBlendOverWhatIsThereAndFollowTheCorners) {
    Picture p(40, 40, 0x00204060);  // r 32, g 64, b 96
    draw(p,
         {{{{0, 0}, {200, 100, 0, 64}}, {{40, 0}, {200, 100, 0, 64}}, {{0, 40}, {200, 100, 0, 64}}},
          {0, 1, 2}});
    // Adding 127 before dividing by 255 rounds to the nearest value. Red: (200 * 64 + 32 * 191 +
    // 127) / 255 = 74; green comes to 73 and blue to 72, so the expected pixel is 0x4A4948.
    auto over = [](uint32_t src, uint32_t dst, uint32_t a) {
        return (src * a + dst * (255 - a) + 127) / 255;
    };
    const uint32_t expected =
        (over(200, 32, 64) << 16) | (over(100, 64, 64) << 8) | over(0, 96, 64);
    EXPECT_EQ(p.at(2, 2), expected);
    EXPECT_EQ(p.at(39, 39), 0x00204060u);  // outside

    // One pure colour in each corner makes a channel equal to the weight of its corner, so
    // mixed-up weights show at once.
    Picture corners(60, 60);
    draw(corners,
         {{{{0, 0}, {255, 0, 0, 255}}, {{60, 0}, {0, 255, 0, 255}}, {{0, 60}, {0, 0, 255, 255}}},
          {0, 1, 2}});
    auto channels = [&](int x, int y) {
        const uint32_t v = corners.at(x, y);
        return std::vector<uint32_t>{(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
    };
    // The bounds are below 255 because a pixel is sampled at its centre, not at the corner. At
    // (1.5, 1.5) the red weight is 1 - 3 / 60 = 0.95, which gives about 242.
    EXPECT_GT(channels(1, 1)[0], 240u);
    EXPECT_GT(channels(57, 1)[1], 230u);
    EXPECT_GT(channels(1, 57)[2], 230u);
    // At the centre (20.5, 20.5) green and blue weigh 0.342 and red 0.317, about 87 and 81, hence
    // the tolerance around 85.
    const auto middle = channels(20, 20);  // a third of each
    for (uint32_t c : middle) EXPECT_NEAR(static_cast<int>(c), 85, 6);
}

TEST(TriangleRaster, DrawsOnlyInsideTheClipAndInTheTargetsChannelLayout) {
    Picture p(10, 10);
    p.layout = {0, 8, 16, 24, true};  // RGBA in memory order (ABGR as a number)
    PixelTarget t = p.target();
    // The clip is half open: these limits leave columns 2 to 5 and rows 3 to 6, sixteen pixels, of
    // a square that fills the whole picture.
    t.clipX0 = 2;
    t.clipY0 = 3;
    t.clipX1 = 6;
    t.clipY1 = 7;
    const Rgba c{10, 20, 30, 255};
    const Shape square{{{{0, 0}, c}, {{10, 0}, c}, {{10, 10}, c}, {{0, 10}, c}},
                       {0, 1, 2, 0, 2, 3}};
    rasteriseTriangles(t, square.vertices, square.indices);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inClip = x >= 2 && x < 6 && y >= 3 && y < 7;
            // Red 10 (0x0A) sits in the lowest byte, then green 0x14, blue 0x1E and alpha 0xFF on
            // top. Pixels outside the clip must keep all four bytes, alpha included.
            EXPECT_EQ(p.at(x, y), inClip ? 0xFF1E140Au : 0u) << x << "," << y;
        }
}

TEST(TriangleRaster, BlendingOverIsTheSameInEveryChannelLayout) {
    // "Over" per channel, rounded: (colour * a + under * (255 - a) + 127) / 255; alpha
    // becomes a + under * (255 - a) / 255, rounded the same way.
    auto mix = [](uint32_t top, uint32_t under, uint32_t a) {
        return (top * a + under * (255 - a) + 127) / 255;
    };
    // A layout lists the shifts of red, green, blue and alpha, then whether the alpha bits mean
    // anything.
    const struct {
        const char* name;
        PixelLayout layout;
    } layouts[] = {{"XRGB", {16, 8, 0, 24, false}},
                   {"ARGB", {16, 8, 0, 24, true}},
                   {"ABGR", {0, 8, 16, 24, true}},
                   {"RGBA", {24, 16, 8, 0, true}}};
    // Both ends and the middle are where rounding slips show. A top of 1 over 0 must give 0 at a =
    // 122 but 1 at a = 133, and 255 over 255 must stay 255 for every a, with no carry into the
    // next channel.
    const uint32_t values[] = {0, 1, 2, 100, 127, 128, 200, 254, 255};
    for (const auto& [name, l] : layouts)
        for (uint32_t a = 1; a < 255; a += 11)
            for (uint32_t top : values)
                for (uint32_t under : values) {
                    // Channels differ so that a mix-up of lanes shows.
                    const uint32_t dst = packPixel(l, under, 255 - under, under / 2, 255 - under);
                    // The steps of 11 take a from 1 to exactly 254; fully clear and fully opaque
                    // are left out of this loop.
                    const uint32_t out = blendOver(l, dst, top, 255 - top, top / 3, a);
                    auto channel = [&](int shift) { return (out >> shift) & 0xFF; };
                    // ASSERT ends the test at the first mismatch, as nearly eight thousand
                    // combinations could otherwise fail one by one.
                    ASSERT_EQ(channel(l.red), mix(top, under, a)) << name << " a=" << a;
                    ASSERT_EQ(channel(l.green), mix(255 - top, 255 - under, a)) << name;
                    ASSERT_EQ(channel(l.blue), mix(top / 3, under / 2, a)) << name;
                    if (l.hasAlpha) {
                        ASSERT_EQ(channel(l.alpha), a + ((255 - under) * (255 - a) + 127) / 255)
                            << name;
                    } else {
                        ASSERT_EQ(out >> 24, 0u) << name << ": unused bits are cleared";
                    }
                }
}

TEST(TriangleRaster, BadMeshesAreRefusedOrDrawNothing) {
    Picture p(4, 4);
    const Rgba c{255, 255, 255, 255};
    const std::vector<MeshVertex> three = {{{0, 0}, c}, {{4, 0}, c}, {{0, 4}, c}};
    // Index 3 is the first one past three vertices, the smallest possible overrun.
    const std::vector<int> pastTheEnd = {0, 1, 3};
    EXPECT_THROW(rasteriseTriangles(p.target(), three, pastTheEnd), IndexOutOfRange);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three vertices hold an infinity and a NaN; the last three lie on one line, so
    // their triangle has no area.
    const std::vector<MeshVertex> broken = {{{0, 0}, c}, {{inf, 0}, c}, {{0, nan}, c},
                                            {{1, 1}, c}, {{2, 2}, c},   {{3, 3}, c}};
    const std::vector<int> triangles = {0, 1, 2, 3, 4, 5};  // non-finite, then flat
    rasteriseTriangles(p.target(), broken, triangles);
    // The picture is shared by both calls, so this also shows that the refused mesh left no pixels
    // behind.
    for (uint32_t v : p.pixels) EXPECT_EQ(v, 0u);
}

TEST(TriangleRaster, ARectangleOfAMeshCoversThePixelsWhoseCentresLieInside) {
    Picture p(4, 4);
    Mesh mesh;
    mesh.rect(0.4f, 0.6f, 2.2f, 1.8f, {255, 255, 255, 255});  // x 0.4..2.6, y 0.6..2.4
    rasteriseTriangles(p.target(), mesh.vertices(), mesh.indices());
    // The centres 0.5, 1.5 and 2.5 fall within 0.4 to 2.6, but of the rows only 1.5 falls within
    // 0.6 to 2.4: three pixels in all.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(p.red(x, y), (x <= 2 && y == 1) ? 255u : 0u) << x << "," << y;
}

// A mask of white pixels whose alpha is their coverage, as SDL_ttf renders text.
std::vector<uint32_t> coverageMask(int w, int h, uint32_t coverage) {
    return std::vector<uint32_t>(static_cast<size_t>(w * h), (coverage << 24) | 0xFFFFFFu);
}

TEST(TriangleRaster, ATintedMaskBlendsItsCoverageTimesTheTintsAlpha) {
    struct Case {
        uint32_t coverage;
        uint8_t tintAlpha;
        int red;  // of a tint of red 200 over red 0
    };
    // The two alphas multiply: 128 * 128 / 255 is about 64, and red 200 at 64 gives 50. The check
    // allows a difference of 1 because rounding may happen at either step.
    for (const Case& c : {Case{255, 255, 200}, Case{0, 255, 0}, Case{255, 0, 0},
                          Case{128, 255, 100}, Case{255, 128, 100}, Case{128, 128, 50}}) {
        Picture p(3, 3);
        const auto mask = coverageMask(3, 3, c.coverage);
        // 12 is the length of a mask row in bytes, three pixels of four bytes each, and 24 is the
        // shift of the coverage, as packed by coverageMask.
        drawTintedMask(p.target(), reinterpret_cast<const uint8_t*>(mask.data()), 12, 3, 3, 24, 0,
                       0, {200, 10, 20, c.tintAlpha});
        EXPECT_NEAR(static_cast<int>(p.red(1, 1)), c.red, 1)
            << "coverage " << c.coverage << ", tint alpha " << int(c.tintAlpha);
    }
}

TEST(TriangleRaster, AMaskIsCutToTheClipWhereverItLies) {
    const auto mask = coverageMask(4, 4, 255);
    const auto* bytes = reinterpret_cast<const uint8_t*>(mask.data());
    struct Case {
        int x, y;
    };
    // Past every edge of the picture, and far beyond it.
    for (const Case& c :
         {Case{-2, -2}, Case{4, 3}, Case{-3, 4}, Case{100000, 5}, Case{-2147483647, 2147483600}}) {
        Picture p(6, 6);
        PixelTarget t = p.target();
        t.clipX0 = 1;
        t.clipY0 = 1;
        t.clipX1 = 5;
        t.clipY1 = 5;
        // In the last case even the distance from the clip to the mask is too large for an int: 1
        // - (-2147483647) is 2147483648. Cutting the mask must therefore not rely on plain int
        // differences.
        drawTintedMask(t, bytes, 16, 4, 4, 24, c.x, c.y, {255, 255, 255, 255});
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inMask =
                    x >= static_cast<long long>(c.x) && x < static_cast<long long>(c.x) + 4 &&
                    y >= static_cast<long long>(c.y) && y < static_cast<long long>(c.y) + 4;
                // At (-2, -2) the mask reaches only to column and row 1, so the single pixel (1,
                // 1) is drawn. The last three positions miss the clip entirely and must leave the
                // picture empty.
                const bool inClip = x >= 1 && x < 5 && y >= 1 && y < 5;
                EXPECT_EQ(p.red(x, y), inMask && inClip ? 255u : 0u)
                    << "mask at " << c.x << "," << c.y << ": pixel " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace platform::sdl
