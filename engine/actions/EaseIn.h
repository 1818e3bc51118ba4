// EaseIn: progress t becomes t^rate (slow start for rate > 1).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);

    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    EaseIn(ActionInterval* inner, float rate);
    float mRate;
};

} // namespace engine
