// ScaleTo: scales the target to a scale over a duration.
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

// Blends each axis from the scale found at start to a fixed end scale; the single-scale create
// uses one value for both axes.
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), mEndX(scaleX), mEndY(scaleY) {}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo* ScaleTo::clone() const {
    return create(mDuration, mEndX, mEndY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!mTarget) {
        return;
    }
    // Setting the end values directly avoids the rounding that start + (end - start) can leave.
    if (t == 1.0f) {
        mTarget->setScale(mEndX, mEndY);
    } else {
        // From 1 to 3, t = 0.25 gives 1.5; progress beyond 1 overshoots the end.
        mTarget->setScale(mStartX + (mEndX - mStartX) * t, mStartY + (mEndY - mStartY) * t);
    }
}

} // namespace engine
