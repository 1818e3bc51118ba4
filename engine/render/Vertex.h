// Vertex: one corner of a drawn triangle, in world (design) points.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Vertex {
    Vec2 position; // design points, origin bottom-left, y up
    Color4B color; // tint and opacity; multiplies the texel
    Vec2 uv;       // texture coordinates in 0..1, origin top-left of the texture
};

} // namespace engine
