// Small value types for positions and sizes, in scene units (y grows downwards).
#pragma once

#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    // Equality is exact on each float, with no tolerance, so two positions that rounding set apart
    // compare unequal.
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

inline float distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// `t` is not clamped: going from x = 10 to x = 20, 0.5 gives 15 and 1.5 runs past the end to 25.
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace platform
