// A bubble on the board, in the launcher or in flight: a frame-strip sprite that knows its kind,
// its cell and its velocity. Bubbles live in the bubble manager's pool: one reference from
// creation, one more while a child, destroyed only by BubbleManager::freeBubble.
#pragma once

#include "board/BubbleType.h"
#include "board/Pos.h"
#include "toolkit/KxAnimationSprite.h"

namespace engine {
class SpriteFrame;
}
class BubbleMap;

class Bubble : public KxAnimationSprite {
public:
    // Tags of what a bubble runs or carries.
    static constexpr int kSpinActionTag = 0;
    static constexpr int kHatTag = 1;
    // The short nudge of a landing ripple or the idle wave.
    static constexpr int kNudgeActionTag = 2;

    Bubble();
    ~Bubble() override;

    // Stores the kind, cuts `frame` into columns x rows and starts the kind's idle effect.
    // A null frame gives a bubble without a picture.
    bool initBubble(BubbleType type, engine::SpriteFrame* frame, int columns, int rows, int frameCount);

    // The colour of a fill bubble (1 to 7); 0 for every other kind.
    int getSecondType() const;

    BubbleType getType() const { return _type; }
    void setType(BubbleType type) { _type = type; }
    const Pos& getPos() const { return _pos; }
    void setPos(const Pos& pos) { _pos = pos; }
    bool isBusy() const { return _busy; }
    void setBusy(bool busy) { _busy = busy; }
    bool isConsumed() const { return _consumed; }
    void setConsumed(bool consumed) { _consumed = consumed; }

    // The flight step, once per frame while the bubble flies (velocity x 0.02 per frame, not per second).
    void update(float dt) override;

    virtual float getVelocityX() const { return _velocityX; }
    virtual void setVelocityX(float velocity) { _velocityX = velocity; }
    virtual float getVelocityY() const { return _velocityY; }
    virtual void setVelocityY(float velocity) { _velocityY = velocity; }

private:
    bool leaveIfArrowIsOff(BubbleMap* board);
    void startIdleEffect();
    void addPulsingHat();

    bool _busy = false;
    BubbleType _type = None;
    Pos _pos;
    float _velocityX = 0.0f;
    float _velocityY = 0.0f;
    bool _consumed = false;
};
