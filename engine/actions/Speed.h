// Speed: runs an interval action faster or slower.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Scales the time fed to one interval action. The speed may change during a run, since each step
// reads it afresh and time already passed is not rescaled.
class ActionInterval;

class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }

private:
    Speed(ActionInterval* action, float speed);
    ~Speed() override;

    // Owned through one retained reference; create never lets it be null.
    ActionInterval* mInner;
    float mSpeed;
};

} // namespace engine
