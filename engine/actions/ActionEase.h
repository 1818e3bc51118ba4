// ActionEase: wraps an interval action and reshapes its progress curve.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return mInner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    explicit ActionEase(ActionInterval* inner);
    ~ActionEase() override;
    // The eased progress for linear progress t in 0..1.
    virtual float ease(float t) const = 0;

    ActionInterval* mInner;
};

} // namespace engine
