// NineSliceSprite: nine stretched parts of one picture.
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>
#include <array>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TexturedQuad.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

// Three cuts along one axis: picture edges of the parts and where they land in the drawn size.
struct AxisCuts {
    // Four edges bound three parts: part n runs from entry n to entry n + 1, in the picture here
    // and in the drawn size below.
    std::array<float, 4> source;
    std::array<float, 4> target;
};

// Works on one axis, so x and y can fall into different cases. With a picture of 30, a first cap
// of 10 and a centre of 10, the source edges are 0, 10, 20, 30. Drawn at 100, the targets are 0,
// 10, 90, 100: the centre takes the extra length. Drawn at 15, less than the 20 of both caps, the
// whole axis scales by 0.5 to 0, 5, 10, 15.
AxisCuts cutAxis(float picture, float firstCap, float centre, float drawn) {
    // Clamping the first cap and then the centre to what is left keeps the last cap from going
    // negative and the edges in ascending order.
    firstCap = std::clamp(firstCap, 0.0f, picture);
    centre = std::clamp(centre, 0.0f, picture - firstCap);
    const float lastCap = picture - firstCap - centre;
    AxisCuts cuts{{0, firstCap, firstCap + centre, picture}, {}};
    const float caps = firstCap + lastCap;
    if (centre > 0 && drawn >= caps) {
        cuts.target = {0, firstCap, drawn - lastCap, drawn};
    } else {
        // An empty picture gets scale 0 in place of a division by zero.
        const float scale = picture > 0 ? drawn / picture : 0.0f;
        for (size_t i = 0; i < 4; ++i)
            cuts.target[i] = cuts.source[i] * scale;
    }
    return cuts;
}

} // namespace

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite();
    if (sprite->initWithSpriteFrame(frame, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                            const Rect& capInsets) {
    // A null frame from the cache is caught in initWithSpriteFrame, which logs it, and the caller
    // gets null.
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName), capInsets);
}

NineSliceSprite* NineSliceSprite::create(const std::string& imageFile, const Rect& capInsets) {
    Texture* texture = TextureCache::instance().addImage(imageFile);
    if (!texture)
        return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())),
                                 capInsets);
}

NineSliceSprite::~NineSliceSprite() {
    if (mSource)
        mSource->release();
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init())
        return false;
    if (!frame) {
        log("NineSliceSprite: no sprite frame");
        return false;
    }
    Sprite* source = Sprite::createWithSpriteFrame(frame);
    if (!source)
        return false;
    // The sprite is kept as a source of texture data, not added as a child, so the node needs its
    // own reference; the destructor gives it back.
    source->retain();
    mSource = source;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Needs mSource in place: insets of Rect::ZERO are worked out from the picture's size, which
    // is read through it.
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

Size NineSliceSprite::getOriginalSize() const {
    const auto quad = mSource ? TexturedQuad::ofSprite(*mSource) : std::nullopt;
    return quad ? quad->local.size : Size::ZERO;
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    if (capInsets == Rect::ZERO) {
        const Size picture = getOriginalSize();
        // The thirds are stored as plain numbers, so getCapInsets returns them and not Rect::ZERO.
        // A 60 x 30 picture gives (20, 10, 20, 10).
        mCapInsets = Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
    } else {
        mCapInsets = capInsets;
    }
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) {
    const auto quad = mSource ? TexturedQuad::ofSprite(*mSource) : std::nullopt;
    if (!quad)
        return;
    const Rect& picture = quad->local;
    const Size& drawn = getContentSize();
    const AxisCuts xs = cutAxis(picture.size.width, mCapInsets.origin.x, mCapInsets.size.width, drawn.width);
    // The insets count from the top; content y counts from the bottom.
    const float bottomCap = picture.size.height - mCapInsets.origin.y - mCapInsets.size.height;
    // With a picture 30 high, a top cap of 5 and a centre of 10, the bottom cap is 15 and the
    // source edges are 0, 15, 25, 30 from the bottom.
    const AxisCuts ys = cutAxis(picture.size.height, bottomCap, mCapInsets.size.height, drawn.height);
    // The tint is this node's own colour and opacity, not the source sprite's.
    const Color4B color(getColor(), displayedOpacity);
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            // Source edges are relative to the trimmed picture, so its origin is added; target
            // edges are already in this node's content space.
            const Rect source(picture.origin.x + xs.source[column], picture.origin.y + ys.source[row],
                              xs.source[column + 1] - xs.source[column], ys.source[row + 1] - ys.source[row]);
            const Rect target(xs.target[column], ys.target[row], xs.target[column + 1] - xs.target[column],
                              ys.target[row + 1] - ys.target[row]);
            quad->drawStretched(renderer, world, source, target, color);
        }
    }
}

} // namespace engine
