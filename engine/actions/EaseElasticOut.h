// EaseElasticOut: overshoots and settles like a spring; period in units of the duration.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);

    EaseElasticOut* clone() const override;

protected:
    float ease(float t) const override;

private:
    EaseElasticOut(ActionInterval* inner, float period);
    float mPeriod;
};

} // namespace engine
