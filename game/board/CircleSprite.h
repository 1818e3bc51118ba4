// One dot of the trajectory preview. Dots live in the route's pool.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class SpriteFrame;
class Texture;
}

class CircleSprite : public engine::Sprite {
public:
    CircleSprite();
    ~CircleSprite() override;

    bool initCircleSprite(int index, engine::Texture* texture);
    bool initCircleSprite(int index, engine::SpriteFrame* frame);
    bool initCircleSprite(int index, const std::string& frameName);

    int getIndex() const { return _index; }
    void setIndex(int index) { _index = index; }

private:
    int _index = 0;
};
