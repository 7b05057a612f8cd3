#include "platform/draw/round_box.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The box about its centre, in pixels.
struct Geometry {
    float cx = 0, cy = 0, halfW = 0, halfH = 0, radius = 0;

    // How far the point lies outside the edge (negative inside).
    float distance(float px, float py) const {
        const float qx = std::abs(px - cx) - (halfW - radius);
        const float qy = std::abs(py - cy) - (halfH - radius);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    }

    // Half the width, in the row at `py`, of the points at most `t` outside the edge (the
    // box grown by t, or shrunk when t < 0); negative when the row misses them. Shrunk by
    // more than its radius, the box keeps sharp corners.
    float halfRow(float py, float t) const {
        const float a = halfW + t, b = halfH + t, r = radius + t;
        const float dy = std::abs(py - cy);
        if (a <= 0 || b <= 0 || dy > b) return -1;
        if (r <= 0 || dy <= b - r) return a;
        const float k = dy - (b - r);
        return a - r + std::sqrt(std::max(r * r - k * k, 0.0f));
    }
};

// What a pixel gets: a colour with the alpha it is laid on with.
struct Ink {
    uint32_t r = 0, g = 0, b = 0, a = 0;
    uint32_t solid = 0;  // the colour as an opaque pixel, when a is 255
};

// The fill, and the border band over it, at a distance from the edge. A pixel that the
// edge crosses is covered in proportion to how much of it lies inside (the one-pixel
// feather of the meshes, centred on the edge); of that part, the border takes its band,
// which fades in over the pixel along its inner side.
class Paint {
  public:
    Paint(const PixelLayout& layout, const RoundBox& box, float maxBorder) : layout_(layout) {
        fill_ = box.fill;
        border_ = box.border;
        width_ = std::min(box.borderWidth, maxBorder);
        bordered_ = border_.a > 0 && width_ > 0;
        borderAlpha_ = bordered_ ? border_.a / 255.0f : 0.0f;
        if (bordered_ && width_ < 1) {  // a hairline: a pixel wide, fainter in proportion
            borderAlpha_ *= width_;
            width_ = 1;
        }
        plain_ = {fill_.r, fill_.g, fill_.b, fill_.a, packPixel(layout, fill_.r, fill_.g, fill_.b)};
    }

    // Pixels further inside than this show the plain fill.
    float plainWithin() const { return bordered_ ? -(width_ + 0.5f) : -0.5f; }
    const Ink& plain() const { return plain_; }

    Ink at(float d) const {
        const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
        const float band =
            bordered_ ? borderAlpha_ * std::clamp(d + width_ + 0.5f, 0.0f, 1.0f) : 0.0f;
        const float border = inside * band;
        const float fill = inside * (1 - band) * (fill_.a / 255.0f);
        const float alpha = border + fill;
        if (!(alpha > 0)) return {};
        auto channel = [&](uint8_t top, uint8_t bottom) {
            if (fill <= 0) return static_cast<uint32_t>(top);
            if (border <= 0) return static_cast<uint32_t>(bottom);
            return static_cast<uint32_t>(
                std::clamp((top * border + bottom * fill) / alpha + 0.5f, 0.0f, 255.0f));
        };
        Ink ink{channel(border_.r, fill_.r), channel(border_.g, fill_.g),
                channel(border_.b, fill_.b),
                static_cast<uint32_t>(std::clamp(alpha * 255 + 0.5f, 0.0f, 255.0f)), 0};
        if (ink.a == 255) ink.solid = packPixel(layout_, ink.r, ink.g, ink.b);
        return ink;
    }

    void put(uint32_t& pixel, const Ink& ink) const {
        if (ink.a == 255) {
            pixel = ink.solid;
        } else if (ink.a > 0) {
            pixel = blendOver(layout_, pixel, ink.r, ink.g, ink.b, ink.a);
        }
    }

  private:
    const PixelLayout& layout_;
    Rgba fill_, border_;
    float width_ = 0, borderAlpha_ = 0;
    bool bordered_ = false;
    Ink plain_;
};

// The pixels whose centres lie within `half` of `centre`, cut to [low, high).
void pixelsWithin(float centre, float half, int low, int high, int& first, int& last) {
    const float from = std::clamp(std::ceil(centre - half - 0.5f), static_cast<float>(low),
                                  static_cast<float>(high));
    const float to = std::clamp(std::floor(centre + half - 0.5f), static_cast<float>(low - 1),
                                static_cast<float>(high - 1));
    first = static_cast<int>(from);
    last = static_cast<int>(to);
}

}  // namespace

void drawRoundBox(const PixelTarget& target, const RoundBox& box) {
    checkTarget(target);
    const Rect& r = box.rect;
    for (float v : {r.x, r.y, r.w, r.h, box.radius, box.borderWidth})
        if (!std::isfinite(v)) return;
    if (r.w <= 0 || r.h <= 0) return;
    Geometry shape{r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, 0};
    shape.radius = std::clamp(box.radius, 0.0f, std::min(shape.halfW, shape.halfH));
    if (shape.radius < 0.5f) shape.radius = 0;  // as good as square: the mesh draws it so
    if (box.fill.a == 0 && !(box.border.a > 0 && box.borderWidth > 0)) return;
    const Paint paint(target.layout, box, std::min(shape.halfW, shape.halfH));
    const float plainWithin = paint.plainWithin();
    // Along the straight top and bottom edges only the row decides the distance.
    const float straight = shape.halfW - shape.radius;

    int top = 0, bottom = -1;
    pixelsWithin(shape.cy, shape.halfH + 0.5f, target.clipY0, target.clipY1, top, bottom);
    for (int y = top; y <= bottom; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float outer = shape.halfRow(py, 0.5f);
        if (outer < 0) continue;
        int first = 0, last = -1;
        pixelsWithin(shape.cx, outer, target.clipX0, target.clipX1, first, last);
        int plainFirst = last + 1, plainLast = last;  // none yet
        if (const float inner = shape.halfRow(py, plainWithin); inner >= 0) {
            pixelsWithin(shape.cx, inner, first, last + 1, plainFirst, plainLast);
            if (plainFirst > plainLast) {
                plainFirst = last + 1;
                plainLast = last;
            }
        }
        const bool edgeRow = std::abs(py - shape.cy) >= shape.halfH - shape.radius;
        const Ink rowInk = edgeRow ? paint.at(std::abs(py - shape.cy) - shape.halfH) : Ink{};
        uint32_t* row = target.row(y);
        auto edge = [&](int from, int to) {
            for (int x = from; x <= to; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                if (edgeRow && std::abs(px - shape.cx) <= straight) {
                    paint.put(row[x], rowInk);
                } else {
                    paint.put(row[x], paint.at(shape.distance(px, py)));
                }
            }
        };
        edge(first, plainFirst - 1);
        const Ink& plain = paint.plain();
        if (plainFirst <= plainLast) {
            if (plain.a == 255) {
                fillPixels(row + plainFirst, plainLast - plainFirst + 1, plain.solid);
            } else if (plain.a > 0) {
                for (int x = plainFirst; x <= plainLast; ++x) paint.put(row[x], plain);
            }
        }
        edge(std::max(plainLast + 1, plainFirst), last);
    }
}

}  // namespace platform
