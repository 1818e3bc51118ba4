// Vec2: a point or a vector of the design space (points, origin bottom-left, y up).
#pragma once

#include <cmath>

#include "engine/base/StableMath.h"

namespace engine {

// Holds two floats and the arithmetic on them. Operators return new vectors, and the compound
// forms change the vector in place and return it for chaining. Lengths and distances rest on
// std::sqrt, while getAngle and rotateByAngle go through engine::stable so their bits match on
// every target.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Compares exactly, with no tolerance: results reached by different roundings can differ, and
    // a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies anticlockwise from this vector: (1, 0) cross (0, 1) is 1, and
    // swapping the two gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // The unit vector in this direction; the zero vector stays zero.
    Vec2 normalized() const {
        const float len = length();
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
    // Angle from the x axis in radians, anticlockwise positive.
    float getAngle() const { return stable::atan2(y, x); }
    // This vector turned anticlockwise by `radians` around `pivot`.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        const float c = stable::cos(radians), s = stable::sin(radians);
        const Vec2 d = *this - pivot;
        // The offset from the pivot is turned, then moved back: (2, 1) around (1, 1) by a quarter
        // turn has d = (1, 0) and lands at about (1, 2).
        return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};

// Defined after the struct because a constexpr object needs a complete type, which Vec2 is not
// inside its own body.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

} // namespace engine
