// MoveBy: moves the target by a vector over a duration.
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

// Shifts the target along mDelta from wherever it stands at start; reverse negates the vector.
MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), mDelta(delta) {}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

MoveBy* MoveBy::clone() const {
    return create(mDuration, mDelta);
}

MoveBy* MoveBy::reverse() const {
    return create(mDuration, -mDelta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
}

void MoveBy::update(float t) {
    if (mTarget) {
        // Computed from the start, not from the last frame, so rounding does not pile up, but
        // position changes made by others meanwhile are overwritten.
        mTarget->setPosition(mStart + mDelta * t);
    }
}

} // namespace engine
