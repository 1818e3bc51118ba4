// ScaleBy: multiplies the target's scale over a duration.
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

// Grows or shrinks each axis by its own factor, relative to the scale found at start. Reverse
// works by dividing the factors out again.
ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), mFactorX(scaleX), mFactorY(scaleY) {}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = new ScaleBy(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return create(mDuration, mFactorX, mFactorY);
}

ScaleBy* ScaleBy::reverse() const {
    // One zero factor is enough to rule out a reverse, since its reciprocal would be infinite.
    if (mFactorX == 0.0f || mFactorY == 0.0f) {
        return static_cast<ScaleBy*>(ActionInterval::reverse());
    }
    return create(mDuration, 1.0f / mFactorX, 1.0f / mFactorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Captured at start because the factors apply to the scale of that moment.
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (mTarget) {
        // A start of 3 with factor 2 ends at 6, so t = 0.5 gives 4.5.
        const float endX = mStartX * mFactorX;
        const float endY = mStartY * mFactorY;
        mTarget->setScale(mStartX + (endX - mStartX) * t, mStartY + (endY - mStartY) * t);
    }
}

} // namespace engine
