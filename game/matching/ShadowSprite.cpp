/*
 * Draws a sprite with a fading tail. The factory stores the settings before init() builds the
 * copies from them, all at the start position; update() then passes positions down the line, so
 * moving the head draws the tail along.
 */
#include "matching/ShadowSprite.h"

#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"

ShadowSprite* ShadowSprite::createShadowSprite(engine::SpriteFrame* frame, int copyCount,
                                               const engine::Vec2& startPosition, uint8_t tailOpacity) {
    auto* trail = new ShadowSprite();
    trail->_frame = frame;
    trail->_copyCount = copyCount;
    trail->_startPosition = startPosition;
    trail->_tailOpacity = tailOpacity;
    if (!trail->init()) {
        delete trail;
        return nullptr;
    }
    trail->autorelease();
    return trail;
}

ShadowSprite::~ShadowSprite() = default;

bool ShadowSprite::init() {
    if (!engine::Node::init() || _frame == nullptr || _copyCount < 1) {
        return false;
    }
    const float step = static_cast<float>(_tailOpacity) / _copyCount;
    for (int i = 0; i < _copyCount; ++i) {
        engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(_frame);
        if (copy == nullptr) {
            return false;
        }
        // With a tail opacity of 60 and 4 copies the step is 15, which gives 255, 45, 30 and 15.
        // Copies nearer the head also lie on top.
        copy->setOpacity(i == 0 ? 255 : static_cast<uint8_t>(static_cast<int>(_tailOpacity - i * step)));
        copy->setPosition(_startPosition);
        addChild(copy, _copyCount - i);
        _copies.push_back(copy);
    }
    scheduleUpdate();
    return true;
}

void ShadowSprite::update(float) {
    // Runs from the tail forwards, so each copy takes the place its predecessor had before this
    // pass. The other way round, all would land on the head at once.
    for (size_t i = _copies.size(); i-- > 1;) {
        _copies[i]->setPosition(_copies[i - 1]->getPosition());
    }
}
