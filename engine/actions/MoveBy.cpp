// MoveBy: moves the target by a vector over a duration, adding up with other moves of the target.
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
    mLast = mStart;
}

void MoveBy::update(float t) {
    if (mTarget) {
        // Alone on its target the move is exact: the carried offset stays zero.
        mStart += mTarget->getPosition() - mLast;
        mLast = mStart + mDelta * t;
        mTarget->setPosition(mLast);
    }
}

} // namespace engine
