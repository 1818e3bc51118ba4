// EaseIn: progress t becomes t^rate (slow start for rate > 1).
#include "engine/actions/EaseIn.h"

#include <numbers>

#include "engine/actions/EaseOut.h"
#include "engine/base/StableMath.h"

namespace engine {

// Raises progress to the power mRate; reverse pairs the reversed inner action with an EaseOut of
// the same rate.
EaseIn::EaseIn(ActionInterval* inner, float rate) : ActionEase(inner), mRate(rate) {}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    if (!inner) {
        return nullptr;
    }
    EaseIn* action = new EaseIn(inner, rate);
    action->autorelease();
    return action;
}

EaseIn* EaseIn::clone() const {
    return create(mInner->clone(), mRate);
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* r = mInner->reverse();
    // An inner action that cannot be reversed makes the result null.
    return r ? EaseOut::create(r, mRate) : nullptr;
}

float EaseIn::ease(float t) const {
    // With rate 2, t = 0.5 becomes 0.25.
    return stable::pow(t, mRate);
}

} // namespace engine
