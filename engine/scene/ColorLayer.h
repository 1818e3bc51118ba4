// ColorLayer: a layer that fills its content rectangle with one colour.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/scene/Layer.h"

namespace engine {

// The colour's alpha becomes the layer's opacity; setColor changes only r, g, b.
class ColorLayer : public Layer {
public:
    // Covers the design size.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    // Covers the whole frame, the bands around the design area included, at whatever size the frame
    // has when drawn (a shade under a dialog). Meant for an unrotated layer.
    static ColorLayer* createOverFrame(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;
    void setBlendMode(BlendMode blend) { mBlend = blend; }

private:
    BlendMode mBlend = BlendMode::Alpha;
    bool mOverFrame = false;
};

} // namespace engine
