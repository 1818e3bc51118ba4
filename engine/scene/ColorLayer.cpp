// ColorLayer: a layer that fills its content rectangle with one colour.
#include "engine/scene/ColorLayer.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    // The design size is read once, here; a later change of it does not resize the layer.
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    ColorLayer* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        // Nothing else owns the layer before autorelease, so a failed one is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ColorLayer* ColorLayer::createOverFrame(const Color4B& color) {
    ColorLayer* layer = create(color);
    if (layer != nullptr) {
        // Only draw reads this flag; the content size stays the design size.
        layer->mOverFrame = true;
    }
    return layer;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // Alpha is kept as the node's opacity, apart from the colour, and reaches draw as
    // displayedOpacity.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) {
    const Color3B& c = getColor();
    const Size& size = getContentSize();
    Rect local{0.0f, 0.0f, size.width, size.height};
    if (mOverFrame) {
        const Director* director = Director::getInstance();
        // The inverse cancels the world transform applied when drawing: under a plain scale of 2,
        // a frame 640 wide becomes 320 here and is drawn 640 wide again.
        local = world.inverse().apply(Rect{director->getVisibleOrigin(), director->getVisibleSize()});
    }
    renderer.drawSolidRect(local, world, {c.r, c.g, c.b, displayedOpacity}, mBlend);
}

} // namespace engine
