/*
 * Gives a bubble its picture and idle effect, and moves it while it flies. The kind stored at
 * initialisation selects the idle effect and later decides how flight treats the edges: arrows
 * leave the screen, all others bounce off the side walls. Each flight step needs the running
 * game's board, which receives the moved bubble for its collision check or takes back an arrow
 * that has left.
 */
#include "board/Bubble.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "storage/KxConfig.h"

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
// A fixed step that ignores the frame time: a velocity of 1000 moves the bubble 20 points per
// update.
constexpr float kFlightStep = 0.02f;
constexpr float kLeftWall = 13.5f;
constexpr float kRightWall = 706.5f;
constexpr float kScreenWidth = 720.0f;

} // namespace

Bubble::Bubble() = default;

Bubble::~Bubble() = default;

bool Bubble::initBubble(BubbleType type, engine::SpriteFrame* frame, int columns, int rows, int frameCount) {
    _type = type;
    if (frame == nullptr) {
        return engine::Sprite::init();
    }
    // The strip is cut before the idle effect starts, because a looping kind animates those
    // frames.
    const bool initialised = initAnimationSprite(frame, columns, rows, frameCount);
    if (initialised) {
        startIdleEffect();
    }
    return initialised;
}

void Bubble::update(float) {
    BubbleMap* board = Game::_globalGame != nullptr ? Game::_globalGame->getBubbleMap() : nullptr;
    if (board == nullptr || board->getBubbleLayer() == nullptr) {
        return;
    }
    float nx = getPositionX() + _velocityX * kFlightStep;
    const float ny = getPositionY() + _velocityY * kFlightStep;
    if (_type == Arrow) {
        if (leaveIfArrowIsOff(board)) {
            // The board has already taken the arrow back, so it must be neither moved nor tested
            // for collision.
            return;
        }
    } else if (nx + kBubbleRadius > kRightWall) {
        KxConfig::getConfig()->playSound(kSoundHitWall);
        _velocityX = -_velocityX;
        // Puts the centre at 706.5 - 31.5 = 675, where the strict comparison no longer holds, so
        // the next step does not flip the velocity back. The left wall mirrors this at 45.
        nx = kRightWall - kBubbleRadius;
    } else if (nx - kBubbleRadius < kLeftWall) {
        KxConfig::getConfig()->playSound(kSoundHitWall);
        _velocityX = -_velocityX;
        nx = kLeftWall + kBubbleRadius;
    }
    setPosition(nx, ny);
    board->checkEntermaintCollision(this);
}

// An arrow does not bounce: past the top or either side it is given back and the turn ends.
bool Bubble::leaveIfArrowIsOff(BubbleMap* board) {
    const float x = getPositionX();
    // The bubble's y is relative to the layer, so the layer's y is added to get screen height.
    // With the layer at 400, an arrow at 678.5 has its lower edge at 1047 and counts as gone.
    const bool aboveTop =
        getPositionY() + board->getBubbleLayer()->getPositionY() - kBubbleRadius >= kBoardTop;
    if (!aboveTop && x + kBubbleRadius > 0.0f && x - kBubbleRadius < kScreenWidth) {
        return false;
    }
    board->discardFlyingBubble(this);
    return true;
}

int Bubble::getSecondType() const {
    // Subtracting 8 gives 1 to 7 only while the fill kinds are numbered 9 to 15 in order.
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
    // Shrinking and growing take 0.8 seconds each, so one pulse lasts 1.6 seconds.
    hat->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kHatPulseDuration, 0.8f),
                                 engine::ScaleTo::create(kHatPulseDuration, 1.05f))));
}
