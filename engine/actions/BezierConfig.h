// BezierConfig: the control points of a cubic Bezier path.
#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// The path starts at the target's position. For BezierBy the points are offsets from it, for
// BezierTo they are positions.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// The cubic Bezier from p0 through controls c1, c2 to p3 at t.
Vec2 bezierAt(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t);

} // namespace engine
