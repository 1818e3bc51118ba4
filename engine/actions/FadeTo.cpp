// FadeTo: changes the target's opacity to a value over a duration.
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

// Blends linearly from the opacity found at start to mEnd, so startWithTarget must run before
// update.
FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), mEnd(opacity) {}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo* FadeTo::clone() const {
    return create(mDuration, mEnd);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getOpacity();
}

void FadeTo::update(float t) {
    if (mTarget) {
        const float value = float(mStart) + (float(mEnd) - float(mStart)) * t;
        // Clamping comes before the narrowing because eased progress can leave 0..1, and uint8_t
        // would wrap: 300 would turn into 44.
        mTarget->setOpacity(uint8_t(std::lround(std::clamp(value, 0.0f, 255.0f))));
    }
}

} // namespace engine
