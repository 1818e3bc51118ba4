// RepeatForever: runs an interval action again and again until stopped.
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"

namespace engine {

// Drives a retained interval action through step and restarts it on the same target whenever it is
// done. It has no end of its own, so it lasts until stop is called.
RepeatForever::RepeatForever(ActionInterval* action) : mInner(action) {
    mInner->retain();
}

RepeatForever::~RepeatForever() {
    mInner->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    RepeatForever* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    return create(mInner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (mInner->getTarget()) {
        mInner->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    mInner->step(dt);
    // The inner step may have stopped this action, so the target is tested before any restart.
    if (!mTarget || !mInner->isDone()) {
        return;
    }
    // Read before the restart begins a new run; 1.05 elapsed of 1.0 leaves 0.05 to carry over.
    const double overshoot = mInner->getElapsed() - double(mInner->getDuration());
    mInner->stop();
    mInner->startWithTarget(mTarget);
    // A zero-length action has no run to feed leftover time into.
    if (overshoot > 0.0 && mInner->getDuration() > 0.0f) {
        mInner->step(float(overshoot));
    }
}

} // namespace engine
