// TexturedQuad: sub-rectangles of a sprite's or texture's quad, with interpolated uvs.
#include "engine/scene/TexturedQuad.h"

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Describes a textured rectangle by the uv of one corner and the uv change along each axis, and
// draws pieces of it as two triangles. ofSprite() and ofTexture() build the description;
// drawPart() clips the requested area and passes it to drawStretched(), which takes each corner's
// uv from uvAt() and applies the world transform to the positions. drawStretched() itself does not
// clip its source, so an area outside the rectangle gets uvs beyond the rectangle's own.
std::optional<TexturedQuad> TexturedQuad::ofSprite(const Sprite& sprite) {
    Vec2 corners[4];
    Vec2 uvs[4];
    if (!sprite.getTexture() || !sprite.computeQuad(corners, uvs)) {
        return std::nullopt;
    }
    TexturedQuad quad;
    quad.texture = sprite.getTexture();
    // The indexes follow the order bottom-left, bottom-right, top-left; the fourth corner is not
    // needed because the uvs are linear.
    quad.local = Rect(corners[0], Size(corners[1].x - corners[0].x, corners[2].y - corners[0].y));
    quad.uvOrigin = uvs[0];
    quad.uvAlongX = uvs[1] - uvs[0];
    quad.uvAlongY = uvs[2] - uvs[0];
    return quad;
}

TexturedQuad TexturedQuad::ofTexture(Texture* texture, const Rect& local) {
    // v falls as y rises: the bottom edge has v = 1, and moving up the full height adds -1.
    return TexturedQuad{texture, local, Vec2(0, 1), Vec2(1, 0), Vec2(0, -1)};
}

Vec2 TexturedQuad::uvAt(const Vec2& point) const {
    // A rectangle without width or height falls back to the origin's uv instead of dividing by
    // zero.
    const float s = local.size.width != 0 ? (point.x - local.origin.x) / local.size.width : 0.0f;
    const float t = local.size.height != 0 ? (point.y - local.origin.y) / local.size.height : 0.0f;
    return uvOrigin + uvAlongX * s + uvAlongY * t;
}

void TexturedQuad::drawPart(Renderer& renderer, const AffineTransform& world, const Rect& part,
                            const Color4B& color, BlendMode blend) const {
    const float minX = std::max(part.getMinX(), local.getMinX());
    const float maxX = std::min(part.getMaxX(), local.getMaxX());
    const float minY = std::max(part.getMinY(), local.getMinY());
    const float maxY = std::min(part.getMaxY(), local.getMaxY());
    if (maxX <= minX || maxY <= minY)
        return;
    // Source and target are the same, so nothing is scaled: x from 25 to 50 of a whole-texture
    // quad 100 wide takes u from 0.25 to 0.5.
    const Rect clipped(minX, minY, maxX - minX, maxY - minY);
    drawStretched(renderer, world, clipped, clipped, color, blend);
}

void TexturedQuad::drawStretched(Renderer& renderer, const AffineTransform& world, const Rect& source,
                                 const Rect& target, const Color4B& color, BlendMode blend) const {
    if (target.size.width <= 0 || target.size.height <= 0)
        return;
    // Both arrays must keep the same corner order, bottom-left, bottom-right, top-left, top-right,
    // because kIndices counts on it.
    const Vec2 sourceCorners[4] = {{source.getMinX(), source.getMinY()},
                                   {source.getMaxX(), source.getMinY()},
                                   {source.getMinX(), source.getMaxY()},
                                   {source.getMaxX(), source.getMaxY()}};
    const Vec2 targetCorners[4] = {{target.getMinX(), target.getMinY()},
                                   {target.getMaxX(), target.getMinY()},
                                   {target.getMinX(), target.getMaxY()},
                                   {target.getMaxX(), target.getMaxY()}};
    std::vector<Vertex> vertices(4);
    for (size_t i = 0; i < 4; ++i) {
        vertices[i] = Vertex{world.apply(targetCorners[i]), color, uvAt(sourceCorners[i])};
    }
    // Split along the bottom-left to top-right diagonal: SDL's software renderer takes a quad split
    // the other way for a plain rectangle copy and then draws rotated uvs transposed.
    static const std::vector<int> kIndices = {0, 1, 3, 0, 3, 2};
    renderer.drawTriangles(texture, vertices, kIndices, blend);
}

} // namespace engine
