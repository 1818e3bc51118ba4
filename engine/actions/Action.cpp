// Action: something that changes a node over time, run by the ActionManager.
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace engine {

Action* Action::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    mTarget = target;
    mOriginalTarget = target;
}

void Action::stop() {
    mTarget = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

} // namespace engine
