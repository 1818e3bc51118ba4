/*
 * Builds the danger line with a light that runs back and forth on it, and switches it between a
 * calm and a warning look. The light is a child of the line and is moved by a physics node
 * attached to it. toRisk() and toNormal() act only on a change of state, so they can be called
 * every frame.
 */
#include "board/DeadLine.h"

#include "app/Constants.h"
#include "engine/scene/Sprite.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationSprite.h"
#include "toolkit/KxPhysicsNode.h"

namespace {

const engine::Vec2 kLinePosition{360.0f, 305.0f};
const engine::Vec2 kLightPosition{0.0f, 18.0f};
constexpr float kLightSpeed = 100.0f;
constexpr float kLightEnd = 600.0f;
constexpr float kBlinkInterval = 0.2f;
constexpr int kBlinkFrames[] = {1, 2};

}  // namespace

DeadLine::DeadLine() = default;

DeadLine* DeadLine::createDeadLine() {
    auto* line = new DeadLine();
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->autorelease();
    return line;
}

DeadLine::~DeadLine() {
    if (_light != nullptr) {
        _light->release();
    }
    if (_line != nullptr) {
        _line->release();
    }
}

bool DeadLine::init() {
    if (!engine::Node::init()) {
        return false;
    }
    _line = KxAnimationSprite::createKxAnimationSprite("deadline.png", 1, 3, 3);
    _light = engine::Sprite::createWithSpriteFrameName("cursor.png");
    // Neither sprite has been retained yet, so both pointers are cleared; otherwise the destructor
    // would release references this object does not own.
    if (_line == nullptr || _light == nullptr) {
        _line = nullptr;
        _light = nullptr;
        return false;
    }
    _line->retain();
    _light->retain();
    _line->setPosition(kLinePosition);
    addChild(_line);
    _light->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    _light->setPosition(kLightPosition);
    _light->setVisible(true);
    _line->addChild(_light);
    startLight();
    return true;
}

void DeadLine::startLight() {
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(_light);
    physics->setVelocityX(kLightSpeed);
    physics->registUpdate([](KxPhysicsNode* node) {
        engine::Node* light = node->getParent();
        // The light is put exactly on the end before it turns. Left beyond the end, it could still
        // be outside after the next step and turn round again.
        if (light->getPositionX() >= kLightEnd) {
            light->setPositionX(kLightEnd);
            node->setVelocityX(-node->getVelocityX());
        } else if (light->getPositionX() <= 0.0f) {
            light->setPositionX(0.0f);
            node->setVelocityX(-node->getVelocityX());
        }
    });
}

void DeadLine::toRisk() {
    // Without this check, each call during the risk phase would start another looping warning
    // sound, and only the last id would be kept for stopping.
    if (_risk) {
        return;
    }
    _warningSoundId = KxConfig::getConfig()->playSound(kSoundWillDied, true);
    _risk = true;
    _line->animationCustom(kBlinkFrames, 2, kBlinkInterval);
    _light->setVisible(false);
}

void DeadLine::toNormal() {
    if (!_risk) {
        return;
    }
    _risk = false;
    _line->pauseAnimation();
    _line->setCurIndex(0);
    _light->setVisible(true);
    stopSound();
}

// Leaves _risk and the blinking as they are, so it can silence the warning alone when the level is
// won.
void DeadLine::stopSound() {
    KxConfig::getConfig()->stopSound(_warningSoundId);
}
