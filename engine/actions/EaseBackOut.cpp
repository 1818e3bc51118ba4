// EaseBackOut: runs a little past the end and comes back.
#include "engine/actions/EaseBackOut.h"

#include <cmath>
#include <numbers>

namespace engine {

// Bends progress along a cubic that passes 1 and settles back there; create answers null for a
// null inner action.
EaseBackOut::EaseBackOut(ActionInterval* inner) : ActionEase(inner) {}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    if (!inner) {
        return nullptr;
    }
    EaseBackOut* action = new EaseBackOut(inner);
    action->autorelease();
    return action;
}

EaseBackOut* EaseBackOut::clone() const {
    return create(mInner->clone());
}

float EaseBackOut::ease(float t) const {
    // With u = t - 1 the curve runs from about 0 to 1, and t = 0.5 already gives about 1.088.
    const float overshoot = 1.70158f;
    const float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

} // namespace engine
