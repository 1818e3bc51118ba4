// RotateTo: turns the target to an angle the short way round.
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

// Fixes the start angle and the signed turn in startWithTarget, then blends between them in
// update.
RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), mEnd(degrees) {}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

RotateTo* RotateTo::clone() const {
    return create(mDuration, mEnd);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = std::fmod(target->getRotation(), 360.0f);
    // A whole number of turns is dropped, so the target looks the same while its stored angle
    // matches mStart.
    target->setRotation(mStart);
    mDelta = mEnd - mStart;
    // From 350 to 10 the difference -340 becomes 20, and the run ends at 370, the same heading as
    // 10.
    if (mDelta > 180.0f) {
        mDelta -= 360.0f;
    }
    if (mDelta < -180.0f) {
        mDelta += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (mTarget) {
        mTarget->setRotation(mStart + mDelta * t);
    }
}

} // namespace engine
