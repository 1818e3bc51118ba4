/*
 * Sets up a trajectory dot from a texture, a sprite frame or a frame name, storing the index
 * first, so it changes even if the sprite's initialisation fails.
 */
#include "board/CircleSprite.h"

CircleSprite::CircleSprite() = default;

CircleSprite::~CircleSprite() = default;

bool CircleSprite::initCircleSprite(int index, engine::Texture* texture) {
    _index = index;
    return initWithTexture(texture);
}

bool CircleSprite::initCircleSprite(int index, engine::SpriteFrame* frame) {
    _index = index;
    return initWithSpriteFrame(frame);
}

bool CircleSprite::initCircleSprite(int index, const std::string& frameName) {
    _index = index;
    return initWithSpriteFrameName(frameName);
}
