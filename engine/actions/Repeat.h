// Repeat: runs a finite action a number of times.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Holds a retained inner action, the number of runs wanted and the place reached, which
// startWithTarget resets.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    FiniteTimeAction* mInner;
    unsigned mTimes;
    unsigned mCompleted = 0;
    // True from the inner action's start to its stop, so update does not start a run twice.
    bool mInnerRunning = false;
};

} // namespace engine
