// EaseSineInOut: a sine-shaped start and end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);

    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    EaseSineInOut(ActionInterval* inner);
};

} // namespace engine
