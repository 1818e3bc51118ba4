// EaseOut: progress t becomes t^(1/rate) (slow end for rate > 1).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    EaseOut(ActionInterval* inner, float rate);
    float mRate;
};

} // namespace engine
