// ActionInterval: a finite action that advances with the frame time.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Elapsed time accumulates in double precision, and an action counts as finished once it is within
// kTimeEpsilon of its duration, so n frames of 1/60 s end an action of n/60 s on frame n.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeEpsilon = 1e-5;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return mElapsed; }

protected:
    explicit ActionInterval(float duration);

    double mElapsed = 0.0;
};

} // namespace engine
