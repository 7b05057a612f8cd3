/*
 * Holds the colour, shape and pixel arithmetic behind the drawings. The sdf functions return a
 * signed distance from a point to a shape's edge, negative inside and positive outside. Picture
 * stores colours already multiplied by their alpha: blend relies on that form, and colourAt undoes
 * it when a colour is read back.
 */
#include "picture.h"

#include <algorithm>

namespace emotes {

// Takes 0xRRGGBB: 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0.
Colour hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

namespace sdf {

float circle(V2 p, V2 centre, float radius) {
    return length(p - centre) - radius;
}

float ellipse(V2 p, V2 centre, V2 radii, float angle) {
    const V2 q = rotate(p - centre, -angle);
    // Distance scaled by the gradient of the implicit function: exact on the curve and
    // close to it nearby, which is all that edge coverage needs.
    const float k0 = length({q.x / radii.x, q.y / radii.y});
    const float k1 = length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // Only at the centre is k1 zero; the formula would divide 0 by 0 there.
    if (k1 == 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

float segment(V2 p, V2 a, V2 b, float width) {
    const V2 pa = p - a, ba = b - a;
    const float len2 = dot(ba, ba);
    // Clamping h rounds the ends of the line; when a equals b the shape is a dot of diameter
    // `width`.
    const float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return length(pa - ba * h) - width * 0.5f;
}

float arc(V2 p, V2 centre, float radius, float a0, float a1, float width) {
    const V2 d = p - centre;
    // atan2 gives -pi to pi, so the angle is shifted into the turn starting at a0. With a0 = 3 and
    // a1 = 4, an angle of -3 becomes 3.28 and counts as on the arc. Beyond a1 the nearer end point
    // decides, which gives round ends.
    float angle = std::atan2(d.y, d.x);
    const float twoPi = 6.28318530718f;
    while (angle < a0) angle += twoPi;
    while (angle > a0 + twoPi) angle -= twoPi;
    if (angle <= a1) return std::fabs(length(d) - radius) - width * 0.5f;
    const V2 e0 = centre + V2{std::cos(a0), std::sin(a0)} * radius;
    const V2 e1 = centre + V2{std::cos(a1), std::sin(a1)} * radius;
    return std::min(length(p - e0), length(p - e1)) - width * 0.5f;
}

float box(V2 p, V2 centre, V2 half, float radius) {
    const V2 d = p - centre;
    // `half` includes the rounded corners. With half (10, 5) and radius 2, a point 12 to the right
    // of the centre has q = (4, -3), so the distance is 4 - 2 = 2.
    const V2 q{std::fabs(d.x) - half.x + radius, std::fabs(d.y) - half.y + radius};
    const V2 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f)};
    return length(outside) + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed, so an
// odd count means inside, whichever way the points run. Needs at least one point, and neighbouring
// points must differ.
float polygon(V2 p, const std::vector<V2>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace sdf

// a_ takes its size from c_, so the class must declare c_ first.
Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      c_(static_cast<size_t>(width) * height),
      a_(c_.size(), 0.0f) {}

// Paints over what is there. Red at alpha 0.5 on a clear pixel stores 0.5 for both red and alpha,
// and colourAt returns full red again.
void Picture::blend(int x, int y, Colour c, float alpha) {
    const size_t i = index(x, y);
    const float keep = 1.0f - alpha;
    c_[i] = {c.r * alpha + c_[i].r * keep, c.g * alpha + c_[i].g * keep,
             c.b * alpha + c_[i].b * keep};
    a_[i] = alpha + a_[i] * keep;
}

Colour Picture::colourAt(int x, int y) const {
    const size_t i = index(x, y);
    if (a_[i] <= 0) return {};
    return {c_[i].r / a_[i], c_[i].g / a_[i], c_[i].b / a_[i]};
}

}  // namespace emotes
