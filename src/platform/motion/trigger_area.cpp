/*
 * Describes a trigger shape to the reflection system and tests two such shapes for overlap in the
 * x-y plane. Any shape text other than "box" is treated as a circle. The comparisons are strict,
 * so areas that merely touch do not overlap.
 */
#include "platform/motion/trigger_area.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>
#include <cmath>

namespace platform {

const TypeInfo& TriggerArea::typeInfo() {
    static const TypeInfo info = TypeInfo::of<TriggerArea>("TriggerArea")
                                     .field("shape", &TriggerArea::shape)
                                     .field("radius", &TriggerArea::radius)
                                     .field("width", &TriggerArea::width)
                                     .field("height", &TriggerArea::height);
    return info;
}

Vec2 TriggerArea::halfExtents() const {
    if (shape == "box") return {width / 2, height / 2};
    return {radius, radius};
}

namespace {

bool circleBox(Vec3 c, float r, Vec3 b, Vec2 half) {
    // Distance from the circle's centre to the nearest point of the box, 0 along an axis where the
    // centre is within it. With half.x 10, a centre 14 away gives dx 4, which radius 5 reaches; at
    // 15 it only touches.
    const float dx = std::max(std::abs(c.x - b.x) - half.x, 0.f);
    const float dy = std::max(std::abs(c.y - b.y) - half.y, 0.f);
    return dx * dx + dy * dy < r * r;
}

}  // namespace

bool TriggerArea::overlaps(Vec3 at, const TriggerArea& other, Vec3 otherAt) const {
    const bool box = shape == "box", otherBox = other.shape == "box";
    if (!box && !otherBox) {
        const float dx = at.x - otherAt.x, dy = at.y - otherAt.y, r = radius + other.radius;
        return dx * dx + dy * dy < r * r;
    }
    if (box && otherBox) {
        const Vec2 a = halfExtents(), b = other.halfExtents();
        return std::abs(at.x - otherAt.x) < a.x + b.x && std::abs(at.y - otherAt.y) < a.y + b.y;
    }
    // Overlap is symmetric, so the circle can be passed first whichever side it is on.
    if (box) return circleBox(otherAt, other.radius, at, halfExtents());
    return circleBox(at, radius, otherAt, other.halfExtents());
}

}  // namespace platform
