// Triangle meshes of outlines: fills cover exactly the shape, strokes stay on its edge.
#include "platform/draw/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::sdl {
namespace {

// Half the cross product of two sides, without its sign, so either winding gives the same area:
// (0,0), (4,0), (0,3) gives 12 / 2 = 6.
float triangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Turns the winding round, so each shape is tried both clockwise and anticlockwise.
Outline reversed(Outline o) {
    return {o.rbegin(), o.rend()};
}

struct PolygonCase {
    const char* name;
    Outline outline;
};

TEST(Mesh, EarClippingCoversSimplePolygonsExactly) {
    const PolygonCase cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"arrow", {{-50, -15}, {10, -15}, {10, -45}, {55, 0}, {10, 45}, {10, 15}, {-50, 15}}},
        {"L shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
        {"star",
         {{0, -10},
          {2, -3},
          {10, -3},
          {4, 1},
          {6, 9},
          {0, 4},
          {-6, 9},
          {-4, 1},
          {-10, -3},
          {-2, -3}}},
        {"with a collinear point", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const auto& c : cases) {
        for (const Outline& o : {c.outline, reversed(c.outline)}) {
            const auto tris = earClip(o);
            // A polygon of n points splits into n - 2 triangles, so the arrow's 7 points give 15
            // indices. The collinear point counts like any other.
            ASSERT_EQ(tris.size(), 3 * (o.size() - 2)) << c.name;
            float area = 0;
            for (size_t i = 0; i < tris.size(); i += 3)
                area += triangleArea(o[tris[i]], o[tris[i + 1]], o[tris[i + 2]]);
            // The triangle areas are added without sign, so one that spills into a notch raises
            // the sum instead of cancelling out. signedArea2 gives twice the area, signed by
            // winding, hence the abs and the halving. The L shape comes to 7.
            EXPECT_NEAR(area, std::abs(signedArea2(o)) / 2, 1e-3) << c.name;
        }
    }
}

TEST(Mesh, StripsCoverConvexOutlinesExactly) {
    Outline circle;
    for (int i = 0; i < 40; ++i)
        circle.push_back({50 * std::cos(i * 6.2831853f / 40), 30 * std::sin(i * 6.2831853f / 40)});
    const PolygonCase cases[] = {
        {"triangle", {{0, -5}, {5, 5}, {-5, 5}}},
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"flat top", {{0, 0}, {4, 0}, {8, 0}, {8, 3}, {0, 3}}},
        {"ellipse", circle},
    };
    for (const auto& c : cases) {
        for (const Outline& o : {c.outline, reversed(c.outline)}) {
            const auto tris = stripTriangles(o);
            ASSERT_EQ(tris.size(), 3 * (o.size() - 2)) << c.name;
            float area = 0;
            for (size_t i = 0; i < tris.size(); i += 3) {
                // A repeated index makes a triangle with no area, which the sum below would not
                // notice.
                EXPECT_TRUE(tris[i] != tris[i + 1] && tris[i + 1] != tris[i + 2] &&
                            tris[i] != tris[i + 2])
                    << c.name;
                area += triangleArea(o[tris[i]], o[tris[i + 1]], o[tris[i + 2]]);
            }
            EXPECT_NEAR(area, std::abs(signedArea2(o)) / 2, 1e-2) << c.name;
        }
    }
}

TEST(Mesh, DegenerateOutlinesDrawNothing) {
    Mesh mesh;
    // All these go into one mesh, so the single check at the end covers each of them: too few
    // points, no area, no stroke width or no opacity.
    mesh.fill({{0, 0}, {1, 1}}, {255, 0, 0, 255}, true);
    mesh.fill({{0, 0}, {5, 5}, {10, 10}}, {255, 0, 0, 255}, false);  // no area
    mesh.fill({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {255, 0, 0, 255}, true);
    mesh.stroke({{0, 0}, {10, 0}, {10, 10}}, 0, {255, 0, 0, 255});
    mesh.fill({{0, 0}, {10, 0}, {10, 10}}, {255, 0, 0, 0}, true);  // transparent
    EXPECT_TRUE(earClip({{0, 0}, {5, 5}, {10, 10}}).empty());
    EXPECT_TRUE(mesh.empty());
}

TEST(Mesh, FeatherFadesOutsideTheEdgeAndStrokeStaysInside) {
    const Outline square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    Mesh fill;
    fill.fill(square, {10, 20, 30, 200}, true, 2.0f);
    float minSolid = 1e9f, maxAny = -1e9f;
    for (const auto& v : fill.vertices()) {
        // Full alpha marks the solid part and zero alpha the outer rim of the fade. With a feather
        // of 2 the edge at 0 is solid from 1, and the edge at 100 fades out at 101.
        if (v.colour.a == 200) minSolid = std::min(minSolid, v.at.x);
        if (v.colour.a == 0) maxAny = std::max(maxAny, v.at.x);
        EXPECT_EQ(v.colour.r, 10);  // the fade keeps the colour: no dark fringe
    }
    EXPECT_NEAR(minSolid, 1.0f, 1e-4);  // solid part inset by half the feather
    EXPECT_NEAR(maxAny, 101.0f, 1e-4);  // transparent edge half a feather outside

    Mesh ring;
    ring.stroke(square, 10, {255, 255, 255, 255}, 1.0f);
    for (const auto& v : ring.vertices()) {
        // The stroke grows inwards from the outline: outside it there is only half the feather,
        // 0.5.
        EXPECT_GE(v.at.x, -0.5f - 1e-4);
        EXPECT_LE(v.at.x, 100.5f + 1e-4);
        if (v.colour.a > 0) {
            // Visible vertices stay within 9.5 of a side, the width of 10 less half the feather.
            EXPECT_TRUE(v.at.x <= 9.5f + 1e-4 || v.at.x >= 90.5f - 1e-4 || v.at.y <= 9.5f + 1e-4 ||
                        v.at.y >= 90.5f - 1e-4);
        }
    }
}

TEST(Mesh, SharpCornersKeepShortMiters) {
    // A thin wedge: the offset at its tip is clamped instead of shooting far out.
    const Outline wedge{{0, 0}, {100, 2}, {0, 4}};
    // The tip's half angle has a tangent of 2/100, so an unclamped miter would be about 50 times
    // the offset.
    for (const Vec2& m : outwardMiters(wedge))
        EXPECT_LE(std::sqrt(m.x * m.x + m.y * m.y), 3.0f + 1e-4);
}

}  // namespace
}  // namespace platform::sdl
