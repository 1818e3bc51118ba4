// EaseSineInOut: a sine-shaped start and end.
#include "engine/actions/EaseSineInOut.h"
#include "engine/base/StableMath.h"

#include <numbers>

namespace engine {

// Bends progress along half a cosine wave; the curve is symmetric about its middle, so reverse can
// use the same ease.
EaseSineInOut::EaseSineInOut(ActionInterval* inner) : ActionEase(inner) {}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    if (!inner) {
        return nullptr;
    }
    EaseSineInOut* action = new EaseSineInOut(inner);
    action->autorelease();
    return action;
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(mInner->clone());
}

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

float EaseSineInOut::ease(float t) const {
    // The cosine falls from 1 to -1, so the result rises from 0 to 1; t = 0.25 gives about 0.146.
    return -0.5f * (stable::cos(std::numbers::pi_v<float> * t) - 1.0f);
}

} // namespace engine
