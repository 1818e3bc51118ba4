// DelayTime: waits for a duration.
#include "engine/actions/DelayTime.h"

namespace engine {

// Lets time pass without touching the target: update does nothing, so the duration is its only
// state, and clone and reverse both give an equal delay.
DelayTime::DelayTime(float duration) : ActionInterval(duration) {}

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(mDuration);
}

DelayTime* DelayTime::reverse() const {
    return create(mDuration);
}

void DelayTime::update(float) {}

} // namespace engine
