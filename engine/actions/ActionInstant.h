// ActionInstant: a zero-duration action that happens once, on its first step.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Subclasses implement execute(); update(t) runs it once when t reaches 1.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return mDone; }

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool mDone = false;
};

} // namespace engine
