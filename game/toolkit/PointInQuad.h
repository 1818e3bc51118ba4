// Point-in-quadrilateral test for convex quads given corner by corner.
#pragma once

#include "engine/base/Vec2.h"

// True when p lies in the quad a-b-c-d (corners in order along its edge, either direction);
// points on an edge or a corner count as inside.
bool PointInQuad(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                 const engine::Vec2& d);
