/*
 * Turns outlines into coloured triangles with soft edges. Each shape method first drops repeated
 * corners and gives up on outlines without area, then computes an outward direction per corner and
 * lays rings of vertices along those directions, inside and outside the true edge. Triangles fill
 * the inner ring, and bands join neighbouring rings, fading to zero alpha. All methods append to
 * the same vertex and index lists, so triangles refer to vertices by the positions `add` and
 * `ring` return.
 */
#include "platform/draw/mesh.h"

#include <cmath>

namespace platform {

namespace {

// Offsets at corners sharper than this stay this many pixels long, so star points and
// thin wedges do not grow spikes.
constexpr float kMaxMiter = 3.0f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}

// The outline without repeated neighbours (which have no edge direction).
Outline cleaned(const Outline& in) {
    Outline out;
    out.reserve(in.size());
    for (const Vec2& p : in) {
        // Compared with the last corner kept, not the last one read, so a run of tiny steps still
        // yields a corner once it adds up to 1e-4 on either axis.
        if (!out.empty() && std::abs(p.x - out.back().x) < 1e-4f &&
            std::abs(p.y - out.back().y) < 1e-4f)
            continue;
        out.push_back(p);
    }
    // Outlines close by themselves, so a last corner equal to the first would make a closing edge
    // without length or direction.
    while (out.size() > 1 && std::abs(out.front().x - out.back().x) < 1e-4f &&
           std::abs(out.front().y - out.back().y) < 1e-4f)
        out.pop_back();
    return out;
}

// Keeps the colour and drops only the alpha, so that blending across a feather does not drift
// towards black.
Rgba transparent(Rgba c) {
    return {c.r, c.g, c.b, 0};
}

// Outlines with fewer than three corners or no area draw nothing.
bool drawable(const Outline& o) {
    return o.size() >= 3 && std::abs(signedArea2(o)) > 1e-6f;
}

// `sign` is the outline's winding, so the test works for either direction. Points on an edge count
// as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float sign) {
    return cross(sub(b, a), sub(p, a)) * sign >= 0 && cross(sub(c, b), sub(p, b)) * sign >= 0 &&
           cross(sub(a, c), sub(p, c)) * sign >= 0;
}

}  // namespace

// Twice the area, with the winding as its sign: the unit square (0,0), (1,0), (1,1), (0,1) gives
// +2, the same corners reversed -2. An empty outline gives 0.
float signedArea2(const Outline& outline) {
    float sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Gives each corner the vector that, times an offset d, moves both adjoining edges out by d. At
// the square's corner (1,0) the normals are (0,-1) and (1,0), their dot product is 0, and the
// result is (1,-1): longer than 1, as the corner has further to go than the edges. Fewer than
// three corners give zero vectors.
std::pmr::vector<Vec2> outwardMiters(const Outline& outline) {
    const size_t n = outline.size();
    std::pmr::vector<Vec2> miters(n);
    if (n < 3) return miters;
    const float sign = signedArea2(outline) >= 0 ? 1.0f : -1.0f;
    std::pmr::vector<Vec2> normals(n);  // outward normal of edge i -> i+1
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d = sub(outline[(i + 1) % n], outline[i]);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        normals[i] = len > 0 ? Vec2{sign * d.y / len, -sign * d.x / len} : Vec2{0, 0};
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 n1 = normals[(i + n - 1) % n], n2 = normals[i];
        const float dot = n1.x * n2.x + n1.y * n2.y;
        Vec2 m{n1.x + n2.x, n1.y + n2.y};
        const float denom = 1.0f + dot;
        if (denom < 1e-3f) {
            miters[i] = n2;  // a hairpin: push along one side only
            continue;
        }
        m = {m.x / denom, m.y / denom};
        const float len = std::sqrt(m.x * m.x + m.y * m.y);
        if (len > kMaxMiter) m = {m.x * kMaxMiter / len, m.y * kMaxMiter / len};
        miters[i] = m;
    }
    return miters;
}

// Cuts off one convex corner at a time until three are left, which gives n - 2 triangles as
// indices into `outline`; it works for concave shapes and either winding. An outline with fewer
// than three corners or no area gives an empty list.
std::pmr::vector<int> earClip(const Outline& outline) {
    std::pmr::vector<int> result;
    const int n = static_cast<int>(outline.size());
    if (n < 3) return result;
    const float area = signedArea2(outline);
    if (std::abs(area) < 1e-6f) return result;
    const float sign = area > 0 ? 1.0f : -1.0f;
    std::pmr::vector<int> left(n);
    for (int i = 0; i < n; ++i) left[i] = i;
    while (left.size() > 3) {
        bool clipped = false;
        const int m = static_cast<int>(left.size());
        for (int k = 0; k < m; ++k) {
            const int ia = left[(k + m - 1) % m], ib = left[k], ic = left[(k + 1) % m];
            const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            if (cross(sub(b, a), sub(c, b)) * sign <= 0) continue;  // reflex or flat corner
            bool empty = true;
            // Another remaining corner inside the triangle, or on its edge, means the cut could
            // cross the outline, so this corner has to wait.
            for (int j : left) {
                if (j == ia || j == ib || j == ic) continue;
                if (insideTriangle(outline[j], a, b, c, sign)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            result.insert(result.end(), {ia, ib, ic});
            left.erase(left.begin() + k);
            clipped = true;
            // `left` has just shrunk, so `m` and `k` no longer fit it; the outer loop starts
            // afresh.
            break;
        }
        if (!clipped) {
            // Not a simple polygon (it crosses itself): cover what is left with a fan so
            // something sensible shows rather than nothing.
            for (size_t k = 1; k + 1 < left.size(); ++k)
                result.insert(result.end(), {left[0], left[k], left[k + 1]});
            return result;
        }
    }
    result.insert(result.end(), {left[0], left[1], left[2]});
    return result;
}

// Relies on the outline being convex. For the unit square the top is corner 0, the first of the
// tie, with 1 and 3 beside it: triangles 0,1,3 and 1,2,3, after which the two sides are neighbours
// and the loop ends.
std::pmr::vector<int> stripTriangles(const Outline& outline) {
    // From the top corner down both sides at once, always stepping the side whose next
    // corner is higher: every triangle spans the shape at about one height.
    std::pmr::vector<int> result;
    const int n = static_cast<int>(outline.size());
    if (n < 3) return result;
    result.reserve(3 * static_cast<size_t>(n - 2));
    auto add = [&](int a, int b, int c) {
        result.push_back(a);
        result.push_back(b);
        result.push_back(c);
    };
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (outline[i].y < outline[top].y) top = i;
    int left = (top + 1) % n, right = (top + n - 1) % n;
    add(top, left, right);
    while ((left + 1) % n != right) {
        const int nextLeft = (left + 1) % n, nextRight = (right + n - 1) % n;
        if (outline[nextLeft].y <= outline[nextRight].y) {
            add(left, nextLeft, right);
            left = nextLeft;
        } else {
            add(left, nextRight, right);
            right = nextRight;
        }
    }
    return result;
}

void Mesh::rect(float x, float y, float w, float h, Rgba colour) {
    const int a = add({x, y}, colour), b = add({x + w, y}, colour);
    const int c = add({x + w, y + h}, colour), d = add({x, y + h}, colour);
    triangle(a, b, c);
    triangle(a, c, d);
}

int Mesh::add(Vec2 at, Rgba colour) {
    vertices_.push_back({at, colour});
    return static_cast<int>(vertices_.size()) - 1;
}

void Mesh::triangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {a, b, c});
}

// Adds one vertex per corner, moved outwards for a positive `offset` and inwards for a negative
// one. Corner i ends up at the returned index plus i, which `band` and the fills rely on; `miters`
// must come from the same outline.
int Mesh::ring(const Outline& outline, const std::pmr::vector<Vec2>& miters, float offset,
               Rgba colour) {
    const int first = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < outline.size(); ++i)
        add({outline[i].x + miters[i].x * offset, outline[i].y + miters[i].y * offset}, colour);
    return first;
}

// Both rings need `count` vertices in the same corner order. Each edge becomes two triangles, and
// the last corner joins back to the first.
void Mesh::band(int ringA, int ringB, int count) {
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        triangle(ringA + i, ringA + j, ringB + j);
        triangle(ringA + i, ringB + j, ringB + i);
    }
}

void Mesh::fill(const Outline& raw, Rgba colour, bool convex, float feather) {
    const Outline outline = cleaned(raw);
    if (!drawable(outline) || colour.a == 0) return;
    const auto miters = outwardMiters(outline);
    const int count = static_cast<int>(outline.size());
    // The soft edge straddles the true outline: a feather of 2 puts the solid ring 1 inside and
    // the transparent one 1 outside. Without a feather the ring lies on the outline and no band is
    // added.
    const float half = feather > 0 ? feather / 2 : 0;
    const int inner = ring(outline, miters, -half, colour);
    if (convex) {
        // The triangulation counts corners from 0, so `inner` shifts it to this ring's vertices.
        // `convex` is the caller's promise and is not checked.
        for (int index : stripTriangles(outline)) indices_.push_back(inner + index);
    } else {
        for (int index : earClip(outline)) indices_.push_back(inner + index);
    }
    if (half > 0) band(inner, ring(outline, miters, half, transparent(colour)), count);
}

void Mesh::fillFan(Vec2 centre, Rgba centreColour, const Outline& raw, Rgba colour, float feather) {
    const Outline outline = cleaned(raw);
    if (!drawable(outline) || (colour.a == 0 && centreColour.a == 0)) return;
    const auto miters = outwardMiters(outline);
    const int count = static_cast<int>(outline.size());
    const float half = feather > 0 ? feather / 2 : 0;
    const int middle = add(centre, centreColour);
    const int inner = ring(outline, miters, -half, colour);
    // Every corner must be in straight view of `centre`, or the triangles would spill over the
    // outline.
    for (int i = 0; i < count; ++i) triangle(middle, inner + i, inner + (i + 1) % count);
    if (half > 0) band(inner, ring(outline, miters, half, transparent(colour)), count);
}

// Only the soft edge, with nothing filled inside it.
void Mesh::fringe(const Outline& raw, Rgba colour, float feather) {
    const Outline outline = cleaned(raw);
    if (!drawable(outline) || colour.a == 0 || feather <= 0) return;
    const auto miters = outwardMiters(outline);
    const int count = static_cast<int>(outline.size());
    const int inner = ring(outline, miters, -feather / 2, colour);
    band(inner, ring(outline, miters, feather / 2, transparent(colour)), count);
}

void Mesh::stroke(const Outline& raw, float width, Rgba colour, float feather) {
    const Outline outline = cleaned(raw);
    if (!drawable(outline) || colour.a == 0 || width <= 0) return;
    const auto miters = outwardMiters(outline);
    const int count = static_cast<int>(outline.size());
    const float f = feather > 0 ? feather : 0;
    if (width < f) {
        // A hairline: as wide as the feather, fainter in proportion.
        colour.a = static_cast<uint8_t>(colour.a * width / f);
        width = f;
    }
    const float half = f / 2;
    const int outerEdge = ring(outline, miters, -half, colour);
    // The stroke lies inside the outline: width 4 with feather 2 puts the rings at +1
    // (transparent), -1 and -3 (solid) and -5 (transparent), so its soft edges centre on 0 and -4.
    const int innerEdge = ring(outline, miters, -(width - half), colour);
    band(outerEdge, innerEdge, count);
    if (half > 0) {
        band(ring(outline, miters, half, transparent(colour)), outerEdge, count);
        band(innerEdge, ring(outline, miters, -(width + half), transparent(colour)), count);
    }
}

}  // namespace platform
