#include "platform/draw/triangle_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"

namespace platform {

namespace {

// One edge of a triangle, as the line through its endpoints taken in a fixed order:
// the inside is where E(p) = a * (p.x - from.x) + b * (p.y - from.y) is positive.
struct Edge {
    Vec2 from;
    float a = 0, b = 0;
    float xPerY = 0;         // how far the edge moves along x per unit of y (a != 0)
    bool takesTies = false;  // whether pixel centres exactly on the edge are inside
};

bool lessPoint(Vec2 p, Vec2 q) {
    return p.y < q.y || (p.y == q.y && p.x < q.x);
}

// The edge from `from` to `to`, with the inside on the left of that direction in a
// y-down space when `sign` is 1. Both triangles sharing an edge compute it from the same
// endpoint order, so they find the same crossings and a tie goes to just one. Crossings
// are found from an endpoint and the slope, so upright edges fall exactly on their x.
Edge edgeOf(Vec2 from, Vec2 to, float sign) {
    const bool swapped = lessPoint(to, from);
    const Vec2 p = swapped ? to : from, q = swapped ? from : to;
    Edge e;
    e.from = p;
    e.a = -(q.y - p.y);
    e.b = q.x - p.x;
    if (q.y != p.y) e.xPerY = (q.x - p.x) / (q.y - p.y);
    if (swapped != (sign < 0)) {
        e.a = -e.a;
        e.b = -e.b;
    }
    e.takesTies = e.a > 0 || (e.a == 0 && e.b > 0);
    return e;
}

// A colour channel as a plane over the triangle: v(x, y) = v0 + dx * x + dy * y.
struct Plane {
    float v0 = 0, dx = 0, dy = 0;
};

Plane planeOf(Vec2 a, Vec2 b, Vec2 c, float va, float vb, float vc, float area2) {
    // Barycentric weights: v = va + (vb - va) * s + (vc - va) * t.
    const float dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    const float d1 = vb - va, d2 = vc - va;
    Plane p;
    p.dx = (d1 * dy2 - d2 * dy1) / area2;
    p.dy = (d2 * dx1 - d1 * dx2) / area2;
    p.v0 = va - p.dx * a.x - p.dy * a.y;
    return p;
}

// A pixel coordinate from a float, kept within [low, high] before the conversion.
int clampedPixel(float v, int low, int high) {
    return static_cast<int>(std::clamp(v, static_cast<float>(low), static_cast<float>(high)));
}

uint8_t clampChannel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

int floorToInt(float v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
int ceilToInt(float v) {
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

// The first and last pixel (inclusive) of row centre `py` inside all three edges, or
// an empty span (first > last).
void spanOf(const Edge (&edges)[3], float py, int& first, int& last) {
    for (const Edge& e : edges) {
        if (e.a == 0) {  // level: the whole row is inside or outside
            const float k = e.b * (py - e.from.y);
            if (k < 0 || (k == 0 && !e.takesTies)) {
                first = 1;
                last = 0;
                return;
            }
            continue;
        }
        // The pixel whose centre lies on the edge in this row: E is 0 at x + 0.5 = cross.
        const float cross = e.from.x + (py - e.from.y) * e.xPerY;
        const float t = std::clamp(cross - 0.5f, -1e7f, 1e7f);
        if (e.a > 0) {
            first = std::max(first, e.takesTies ? ceilToInt(t) : floorToInt(t) + 1);
        } else {
            last = std::min(last, e.takesTies ? floorToInt(t) : ceilToInt(t) - 1);
        }
    }
}

void drawTriangle(const PixelTarget& target, const MeshVertex& va, const MeshVertex& vb,
                  const MeshVertex& vc) {
    const Vec2 a = va.at, b = vb.at, c = vc.at;
    for (float v : {a.x, a.y, b.x, b.y, c.x, c.y})
        if (!std::isfinite(v)) return;
    const float area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::abs(area2) > 1e-6f)) return;  // flat, or not a number
    const float sign = area2 > 0 ? 1.0f : -1.0f;
    const Edge edges[3] = {edgeOf(a, b, sign), edgeOf(b, c, sign), edgeOf(c, a, sign)};

    // Only pixels whose centres (x + 0.5, y + 0.5) lie within the corners' extent can be
    // covered: [x0, x1) x [y0, y1).
    const int x0 =
        clampedPixel(std::ceil(std::min({a.x, b.x, c.x}) - 0.5f), target.clipX0, target.clipX1);
    const int x1 = clampedPixel(std::floor(std::max({a.x, b.x, c.x}) - 0.5f) + 1, target.clipX0,
                                target.clipX1);
    const int y0 =
        clampedPixel(std::ceil(std::min({a.y, b.y, c.y}) - 0.5f), target.clipY0, target.clipY1);
    const int y1 = clampedPixel(std::floor(std::max({a.y, b.y, c.y}) - 0.5f) + 1, target.clipY0,
                                target.clipY1);
    if (x0 >= x1 || y0 >= y1) return;

    const Rgba ca = va.colour, cb = vb.colour, cc = vc.colour;
    const PixelLayout& layout = target.layout;
    const bool uniform = ca == cb && cb == cc;
    const bool oneColour = ca.r == cb.r && cb.r == cc.r && ca.g == cb.g && cb.g == cc.g &&
                           ca.b == cb.b && cb.b == cc.b;
    if (uniform && ca.a == 0) return;
    const uint32_t solid = packPixel(layout, ca.r, ca.g, ca.b);
    // Only the channels that change over the triangle get a plane.
    Plane r, g, bl, al;
    if (!uniform) al = planeOf(a, b, c, ca.a, cb.a, cc.a, area2);
    if (!oneColour) {
        r = planeOf(a, b, c, ca.r, cb.r, cc.r, area2);
        g = planeOf(a, b, c, ca.g, cb.g, cc.g, area2);
        bl = planeOf(a, b, c, ca.b, cb.b, cc.b, area2);
    }

    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int first = x0, last = x1 - 1;
        spanOf(edges, py, first, last);
        first = std::max(first, x0);
        last = std::min(last, x1 - 1);
        if (first > last) continue;
        uint32_t* row = target.row(y);
        if (uniform) {
            if (ca.a == 255) {
                fillPixels(row + first, last - first + 1, solid);
            } else {
                for (int x = first; x <= last; ++x)
                    row[x] = blendOver(layout, row[x], ca.r, ca.g, ca.b, ca.a);
            }
            continue;
        }
        const float rowAlpha = al.v0 + al.dy * py;
        if (oneColour) {  // an edge fading out: only the alpha changes along the row
            for (int x = first; x <= last; ++x) {
                const uint32_t alpha =
                    clampChannel(rowAlpha + al.dx * (static_cast<float>(x) + 0.5f));
                if (alpha == 0) continue;
                row[x] = alpha == 255 ? solid : blendOver(layout, row[x], ca.r, ca.g, ca.b, alpha);
            }
            continue;
        }
        for (int x = first; x <= last; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const uint32_t alpha = clampChannel(al.v0 + al.dx * px + al.dy * py);
            if (alpha == 0) continue;
            const uint32_t red = clampChannel(r.v0 + r.dx * px + r.dy * py);
            const uint32_t green = clampChannel(g.v0 + g.dx * px + g.dy * py);
            const uint32_t blue = clampChannel(bl.v0 + bl.dx * px + bl.dy * py);
            row[x] = alpha == 255 ? packPixel(layout, red, green, blue)
                                  : blendOver(layout, row[x], red, green, blue, alpha);
        }
    }
}

}  // namespace

void rasteriseTriangles(const PixelTarget& target, std::span<const MeshVertex> vertices,
                        std::span<const int> indices) {
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            throw IndexOutOfRange("a mesh index points past its vertices");
    checkTarget(target);
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        drawTriangle(target, vertices[static_cast<size_t>(indices[t])],
                     vertices[static_cast<size_t>(indices[t + 1])],
                     vertices[static_cast<size_t>(indices[t + 2])]);
}

}  // namespace platform
