// MoveTo: moves the target to a position over a duration.
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), mEnd(position) {}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

MoveTo* MoveTo::clone() const {
    return create(mDuration, mEnd);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
}

void MoveTo::update(float t) {
    if (mTarget) {
        // Exactly the destination at the end, whatever rounding did on the way.
        mTarget->setPosition(t == 1.0f ? mEnd : mStart + (mEnd - mStart) * t);
    }
}

} // namespace engine
