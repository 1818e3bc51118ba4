// Point-in-quadrilateral test for convex quads given corner by corner.
#include "toolkit/PointInQuad.h"

bool PointInQuad(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                 const engine::Vec2& d) {
    return (p - a).dot(b - a) >= 0.0f && (p - b).dot(c - b) >= 0.0f && (p - c).dot(d - c) >= 0.0f &&
           (p - d).dot(a - d) >= 0.0f;
}
