// EaseElasticOut: overshoots and settles like a spring; period in units of the duration.
#include "engine/actions/EaseElasticOut.h"
#include "engine/base/StableMath.h"

#include <numbers>

namespace engine {

// Bends progress into a sine wave that dies away around 1, with mPeriod setting the length of one
// swing.
EaseElasticOut::EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), mPeriod(period) {}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    if (!inner) {
        return nullptr;
    }
    EaseElasticOut* action = new EaseElasticOut(inner, period);
    action->autorelease();
    return action;
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(mInner->clone(), mPeriod);
}

float EaseElasticOut::ease(float t) const {
    // The ends bypass the formula, which at t = 1 can still be off by up to 2^-10.
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    // This quarter-period shift makes the sine -1 at t = 0, so the curve starts from 0.
    const float s = mPeriod / 4.0f;
    return stable::pow(2.0f, -10.0f * t) * stable::sin((t - s) * 2.0f * std::numbers::pi_v<float> / mPeriod) +
           1.0f;
}

} // namespace engine
