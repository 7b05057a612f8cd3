// A small RGBA painting surface for the emote generator: shapes are given as signed
// distance functions (negative inside, in pixels), which gives anti-aliased edges by
// turning the distance at each pixel centre into coverage.
#pragma once

#include <cmath>
#include <vector>

namespace emotes {

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float k) {
    return {a.x * k, a.y * k};
}
inline float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(V2 a) {
    return std::sqrt(dot(a, a));
}
inline V2 rotate(V2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

struct Colour {
    float r = 0, g = 0, b = 0;  // 0..1
};
inline Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour hex(unsigned rgb);

// Signed distances (pixels; negative inside).
namespace sdf {
float circle(V2 p, V2 centre, float radius);
// An ellipse with radii (rx, ry), turned by `angle` radians; a close approximation.
float ellipse(V2 p, V2 centre, V2 radii, float angle = 0);
// A stroke of width `width` with round ends from a to b.
float segment(V2 p, V2 a, V2 b, float width);
// A stroke of width `width` along the circle (centre, radius) from angle a0 to a1
// (radians, y pointing down, a0 < a1), with round ends.
float arc(V2 p, V2 centre, float radius, float a0, float a1, float width);
// A box of half size `half` with corners rounded by `radius`.
float box(V2 p, V2 centre, V2 half, float radius);
// A convex or concave polygon given by its corners in order.
float polygon(V2 p, const std::vector<V2>& corners);
inline float unite(float a, float b) {
    return std::fmin(a, b);
}
inline float intersect(float a, float b) {
    return std::fmax(a, b);
}
inline float subtract(float a, float b) {
    return std::fmax(a, -b);
}
}  // namespace sdf

class Picture {
  public:
    Picture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `colour` over the picture where distance(p) < 0, with a soft edge `soft`
    // pixels wide (1 is a crisp anti-aliased edge), at `opacity`.
    template <class Distance>
    void fill(Distance distance, Colour colour, float opacity = 1.0f, float soft = 1.0f) {
        fillWith(
            distance, [colour](V2) { return colour; }, opacity, soft);
    }
    // The same with a colour that depends on the position.
    template <class Distance, class Paint>
    void fillWith(Distance distance, Paint paint, float opacity = 1.0f, float soft = 1.0f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const V2 p{x + 0.5f, y + 0.5f};
                const float coverage = std::fmin(std::fmax(0.5f - distance(p) / soft, 0.0f), 1.0f);
                if (coverage > 0) blend(x, y, paint(p), coverage * opacity);
            }
    }

    // Straight (not premultiplied) colour and alpha of pixel (x, y), y from the top.
    Colour colourAt(int x, int y) const;
    float alphaAt(int x, int y) const { return a_[index(x, y)]; }

  private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    void blend(int x, int y, Colour c, float alpha);

    int width_, height_;
    std::vector<Colour> c_;  // premultiplied by alpha
    std::vector<float> a_;
};

}  // namespace emotes
