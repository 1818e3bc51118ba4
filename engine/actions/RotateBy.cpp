// RotateBy: turns the target by an angle (degrees, clockwise) over a duration.
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

// Turns the target by mDelta from the angle it has at start; a reversed copy turns by the opposite
// amount.
RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), mDelta(degrees) {}

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

RotateBy* RotateBy::clone() const {
    return create(mDuration, mDelta);
}

RotateBy* RotateBy::reverse() const {
    return create(mDuration, -mDelta);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so running the action again turns on from the angle reached.
    mStart = target->getRotation();
}

void RotateBy::update(float t) {
    if (mTarget) {
        // From 30 with a delta of 90, t = 0.5 sets 75.
        mTarget->setRotation(mStart + mDelta * t);
    }
}

} // namespace engine
