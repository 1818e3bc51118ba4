// BandMirror: carries a picture that covers the design area on into the bands of the frame.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// A uniform scale leaves bands of the frame outside the design area (above and below on a tall
// screen, beside it on a wide one). This node fills them with `picture`, a sprite that covers the
// design area: copies of it mirrored at each edge of the area, tiled outward, so the art runs on
// past the edge without a seam, the same on both sides. It draws in the bands only (the picture
// draws itself inside the area), follows the picture's transform and the frame's size at every
// frame, and takes no touches. Place it in the scene where the bands should be drawn in order.
class BandMirror : public Node {
public:
    // Retains `picture`; null when `picture` is null.
    static BandMirror* create(Sprite* picture);

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;

    ~BandMirror() override;

private:
    explicit BandMirror(Sprite* picture);
    void drawInside(Renderer& renderer, const Rect& visible, const Vec2 world[4], const Vec2 uvs[4],
                    const Color4B& color) const;

    Sprite* mPicture;
};

} // namespace engine
