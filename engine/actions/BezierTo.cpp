// BezierTo: moves the target along a cubic Bezier path to a position.
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo::BezierTo(float duration, const BezierConfig& config) : ActionInterval(duration), mConfig(config) {}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* action = new BezierTo(duration, config);
    action->autorelease();
    return action;
}

BezierTo* BezierTo::clone() const {
    // The start position is not copied; the clone reads its own in startWithTarget.
    return create(mDuration, mConfig);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
}

void BezierTo::update(float t) {
    if (!mTarget) {
        return;
    }
    // ActionInterval::step passes exactly 1 on the last step, which puts the target on the end
    // position without evaluating the curve. Other values, eased overshoot included, go through
    // the formula.
    mTarget->setPosition(
        t == 1.0f ? mConfig.endPosition
                  : bezierAt(mStart, mConfig.controlPoint1, mConfig.controlPoint2, mConfig.endPosition, t));
}

} // namespace engine
