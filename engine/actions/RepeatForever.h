// RepeatForever: runs an interval action again and again until stopped.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionInterval;

// Time left over when one run ends carries into the next, so the loop does not drift.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return mInner; }

private:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* mInner;
};

} // namespace engine
