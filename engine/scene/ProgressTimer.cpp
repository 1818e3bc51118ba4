// ProgressTimer: bar mode, drawn as the sprite's quad cut to the shown rectangle.
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "engine/scene/TexturedQuad.h"

namespace engine {

namespace {

// The interval [start, start + length] of one axis, as fractions of the content.
std::pair<float, float> shownSpan(float midpoint, float rate, float fraction) {
    // The rate blends the whole axis with the fraction: at rate 0.5 and fraction 0.4 the length is
    // 0.5 + 0.2 = 0.7.
    const float length = (1.0f - rate) + rate * fraction;
    // Centred on the midpoint, then pushed back inside: midpoint 0.9 with length 0.4 would start
    // at 0.7 and is moved to 0.6. Length stays within 0 to 1, so the clamp's bounds never cross.
    const float start = std::clamp(midpoint - length * 0.5f, 0.0f, 1.0f - length);
    return {start, length};
}

Vec2 clamp01(const Vec2& v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::~ProgressTimer() {
    if (mSprite)
        mSprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == mSprite)
        return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last other reference to it.
    if (sprite)
        sprite->retain();
    if (mSprite)
        mSprite->release();
    mSprite = sprite;
    // The size is read at this moment; without a sprite the content is empty.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    mMidpoint = clamp01(midpoint);
}

// Kept within 0 to 1 because shownSpan relies on it for a length that fits the axis.
void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    mBarChangeRate = clamp01(rate);
}

Rect ProgressTimer::shownRect() const {
    // A stored 150 counts as 100 here, giving the fraction 1.
    const float fraction = std::clamp(mPercentage, 0.0f, 100.0f) / 100.0f;
    const auto [x, width] = shownSpan(mMidpoint.x, mBarChangeRate.x, fraction);
    const auto [y, height] = shownSpan(mMidpoint.y, mBarChangeRate.y, fraction);
    const Size& size = getContentSize();
    return Rect(x * size.width, y * size.height, width * size.width, height * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!mSprite)
        return;
    const auto quad = TexturedQuad::ofSprite(*mSprite);
    if (!quad)
        return;
    quad->drawPart(renderer, world, shownRect(), Color4B(mSprite->getColor(), displayedOpacity),
                   mSprite->getBlendMode());
}

} // namespace engine
