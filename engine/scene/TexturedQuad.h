// TexturedQuad: a textured, axis-aligned rectangle of content space that can be drawn in parts.
#pragma once

#include <optional>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/BlendMode.h"

namespace engine {

class Renderer;
class Sprite;
class Texture;

// The texture coordinates vary linearly over the rectangle, so any sub-rectangle maps to a
// parallelogram of uvs; that covers rotated atlas frames as well as plain ones.
struct TexturedQuad {
    Texture* texture = nullptr;
    Rect local;
    Vec2 uvOrigin; // uv at the bottom-left corner of `local`
    Vec2 uvAlongX; // uv change across the full width
    Vec2 uvAlongY; // uv change across the full height

    // What `sprite` draws (its trimmed picture inside its content), or nothing.
    static std::optional<TexturedQuad> ofSprite(const Sprite& sprite);
    // A whole-texture quad over `local` (v = 0 at the top).
    static TexturedQuad ofTexture(Texture* texture, const Rect& local);

    Vec2 uvAt(const Vec2& point) const;
    // Draws the part of the quad that lies inside `part` (content space); nothing when they miss.
    void drawPart(Renderer& renderer, const AffineTransform& world, const Rect& part, const Color4B& color,
                  BlendMode blend = BlendMode::Alpha) const;
    // Draws the quad's `source` part stretched over `target` (both content space).
    void drawStretched(Renderer& renderer, const AffineTransform& world, const Rect& source,
                       const Rect& target, const Color4B& color, BlendMode blend = BlendMode::Alpha) const;
};

} // namespace engine
