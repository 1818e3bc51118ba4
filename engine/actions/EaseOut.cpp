// EaseOut: progress t becomes t^(1/rate) (slow end for rate > 1).
#include "engine/actions/EaseOut.h"

#include <numbers>

#include "engine/actions/EaseIn.h"
#include "engine/base/StableMath.h"

namespace engine {

// Raises progress to the power 1 / mRate; reverse pairs the reversed inner action with an EaseIn
// of the same rate.
EaseOut::EaseOut(ActionInterval* inner, float rate) : ActionEase(inner), mRate(rate) {}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    if (!inner) {
        return nullptr;
    }
    EaseOut* action = new EaseOut(inner, rate);
    action->autorelease();
    return action;
}

EaseOut* EaseOut::clone() const {
    return create(mInner->clone(), mRate);
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    // Null from the inner reverse is passed on to the caller.
    return r ? EaseIn::create(r, mRate) : nullptr;
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 becomes 0.5.
    return stable::pow(t, 1.0f / mRate);
}

} // namespace engine
