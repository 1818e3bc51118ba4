// ActionInstant: a zero-duration action that happens once, on its first step.
#include "engine/actions/ActionInstant.h"

#include "engine/base/Log.h"

namespace engine {

ActionInstant* ActionInstant::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mDone = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

void ActionInstant::update(float) {
    if (mDone || !mTarget) {
        return;
    }
    mDone = true;
    execute();
}

} // namespace engine
