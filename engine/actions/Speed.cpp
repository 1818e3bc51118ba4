// Speed: runs an interval action faster or slower.
#include "engine/actions/Speed.h"

#include "engine/actions/ActionInterval.h"

namespace engine {

// Wraps an interval action and hands it scaled time: step multiplies dt by mSpeed, so at speed 2 a
// 4-second action ends after 2 seconds. The inner action decides when the wrapper is done, and it
// stays retained until the destructor. create refuses null because the constructor dereferences
// its argument.
Speed::Speed(ActionInterval* action, float speed) : mInner(action), mSpeed(speed) {
    mInner->retain();
}

Speed::~Speed() {
    mInner->release();
}

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        return nullptr;
    }
    Speed* result = new Speed(action, speed);
    result->autorelease();
    return result;
}

Speed* Speed::clone() const {
    return create(mInner->clone(), mSpeed);
}

Speed* Speed::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? create(r, mSpeed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

void Speed::stop() {
    if (mInner->getTarget()) {
        mInner->stop();
    }
    Action::stop();
}

void Speed::step(float dt) {
    mInner->step(dt * mSpeed);
}

bool Speed::isDone() const {
    return mInner->isDone();
}

} // namespace engine
