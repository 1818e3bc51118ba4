// ActionInterval: a finite action that advances with the frame time.
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// A negative duration becomes 0, and such an action is done on its first step.
ActionInterval::ActionInterval(float duration) {
    mDuration = std::max(duration, 0.0f);
}

ActionInterval* ActionInterval::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0.0;
}

void ActionInterval::step(float dt) {
    mElapsed += double(dt);
    // Asking isDone first avoids dividing by a zero duration and makes the last update exactly 1,
    // even when the elapsed time is 0.999995 of 1 second.
    const double t = isDone() ? 1.0 : mElapsed / double(mDuration);
    update(float(std::clamp(t, 0.0, 1.0)));
}

bool ActionInterval::isDone() const {
    return mElapsed + kTimeEpsilon >= double(mDuration);
}

} // namespace engine
