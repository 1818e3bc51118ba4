// BezierBy: moves the target along a cubic Bezier path given by offsets.
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy::BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), mConfig(config) {}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* action = new BezierBy(duration, config);
    action->autorelease();
    return action;
}

BezierBy* BezierBy::clone() const {
    return create(mDuration, mConfig);
}

// The new path starts at the old end, so the controls swap and are measured from there. Controls
// (0, 10) and (10, 10) with end (10, 0) become (0, 10) and (-10, 10) with end (-10, 0).
BezierBy* BezierBy::reverse() const {
    const Vec2& end = mConfig.endPosition;
    return create(mDuration, {mConfig.controlPoint2 - end, mConfig.controlPoint1 - end, -end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so the same offsets work from wherever the target then stands.
    mStart = target->getPosition();
}

void BezierBy::update(float t) {
    if (mTarget) {
        mTarget->setPosition(mStart + bezierAt(Vec2::ZERO, mConfig.controlPoint1, mConfig.controlPoint2,
                                               mConfig.endPosition, t));
    }
}

} // namespace engine
