// A sprite with a fading trail: the head is moved by actions, each copy follows one frame behind
// the one in front of it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class SpriteFrame;
}

class ShadowSprite : public engine::Node {
public:
    static ShadowSprite* createShadowSprite(engine::SpriteFrame* frame, int copyCount,
                                            const engine::Vec2& startPosition, uint8_t tailOpacity);

    ~ShadowSprite() override;
    bool init() override;
    void update(float dt) override;

    // The sprite that actions move.
    engine::Sprite* getHead() const { return _copies.empty() ? nullptr : _copies.front(); }
    const std::vector<engine::Sprite*>& getCopies() const { return _copies; }

private:
    ShadowSprite() = default;

    int _copyCount = 0;
    engine::SpriteFrame* _frame = nullptr;
    engine::Vec2 _startPosition{0.0f, 0.0f};
    std::vector<engine::Sprite*> _copies;
    uint8_t _tailOpacity = 60;
};
