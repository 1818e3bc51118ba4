// AffineTransform: a 2D affine map.
#include "engine/base/AffineTransform.h"
#include "engine/base/StableMath.h"

#include <algorithm>
#include <numbers>

namespace engine {

// Builds, chains, inverts and applies 2D affine maps held as six floats. Each operation returns a
// new value and leaves its operands unchanged.
AffineTransform AffineTransform::rotation(float degrees) {
    // Clockwise on screen with y up: (1, 0) turns towards (0, -1).
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = stable::cos(radians);
    const float sine = stable::sin(radians);
    return {cosine, -sine, sine, cosine, 0.0f, 0.0f};
}

AffineTransform AffineTransform::concat(const AffineTransform& then) const {
    // Order matters: scale by 2 then move by 3 takes x = 1 to 5, while the other order gives 8.
    const AffineTransform& t = then;
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverse() const {
    const float determinant = a * d - b * c;
    // A zero determinant means the map flattens the plane, so there is nothing to divide by.
    if (determinant == 0.0f) {
        return identity();
    }
    const float inv = 1.0f / determinant;
    // The offset is negated and passed through the inverted linear part: scale 2 with tx = 6 gives
    // tx = -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are mapped, since after a rotation any of them may be the extreme one.
    const Vec2 corners[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                             apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
