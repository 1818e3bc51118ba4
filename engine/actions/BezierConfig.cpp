// BezierConfig: the control points of a cubic Bezier path.
#include "engine/actions/BezierConfig.h"

namespace engine {

Vec2 bezierAt(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

} // namespace engine
