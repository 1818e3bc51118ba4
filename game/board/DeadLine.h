// The danger line across the bottom of the play area, with a light running along it.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}
class KxAnimationSprite;

class DeadLine : public engine::Node {
public:
    static DeadLine* createDeadLine();

    ~DeadLine() override;
    bool init() override;

    // Blinks the line, hides the light and loops the warning sound.
    void toRisk();
    void toNormal();
    void stopSound();

    bool isRisk() const { return _risk; }
    KxAnimationSprite* getLine() const { return _line; }
    engine::Sprite* getLight() const { return _light; }

private:
    DeadLine();
    void startLight();

    engine::Sprite* _light = nullptr;
    KxAnimationSprite* _line = nullptr;
    bool _risk = false;
    unsigned int _warningSoundId = 0;
};
