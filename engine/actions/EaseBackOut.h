// EaseBackOut: runs a little past the end and comes back.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);

    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override;

private:
    EaseBackOut(ActionInterval* inner);
};

} // namespace engine
