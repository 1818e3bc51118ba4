#include "board/Bubble.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kLoopInterval = 0.1f;
constexpr float kSpinDuration = 2.0f;
constexpr float kHatPulseDuration = 0.8f;
const engine::Vec2 kHatPosition{31.5f, 32.5f};

}  // namespace

Bubble::Bubble() = default;

Bubble::~Bubble() = default;

bool Bubble::initBubble(BubbleType type, engine::SpriteFrame* frame, int columns, int rows, int frameCount) {
    _type = type;
    if (frame == nullptr) {
        return engine::Sprite::init();
    }
    const bool initialised = initAnimationSprite(frame, columns, rows, frameCount);
    if (initialised) {
        startIdleEffect();
    }
    return initialised;
}

int Bubble::getSecondType() const {
    return (_type >= Fill1 && _type <= Fill7) ? _type - 8 : 0;
}

void Bubble::startIdleEffect() {
    switch (bubbleKindInfo(_type).idle) {
    case IdleEffect::Loop:
        animation(kLoopInterval);
        break;
    case IdleEffect::Spin: {
        engine::Action* spin = engine::RepeatForever::create(engine::RotateBy::create(kSpinDuration, 360.0f));
        spin->setTag(kSpinActionTag);
        runAction(spin);
        break;
    }
    case IdleEffect::PulsingHat:
        addPulsingHat();
        break;
    case IdleEffect::None:
        break;
    }
}

void Bubble::addPulsingHat() {
    engine::Sprite* hat = engine::Sprite::createWithSpriteFrameName("fill_ball_hat.png");
    if (hat == nullptr) {
        return;
    }
    hat->setPosition(kHatPosition);
    addChild(hat, 0, kHatTag);
    hat->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kHatPulseDuration, 0.8f), engine::ScaleTo::create(kHatPulseDuration, 1.05f))));
}
