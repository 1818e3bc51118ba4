// AffineTransform: a 2D affine map  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    // Rotation by `degrees` clockwise (the direction nodes rotate in, y pointing up).
    static AffineTransform rotation(float degrees);
    static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }

    // The map that applies `this` first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The inverse map; a singular transform yields the identity.
    AffineTransform inverse() const;
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Direction only (no translation).
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned bounds of the mapped rectangle.
    Rect apply(const Rect& r) const;
    bool operator==(const AffineTransform& o) const = default;
};

} // namespace engine
