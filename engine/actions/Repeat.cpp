// Repeat: runs a finite action a number of times.
#include "engine/actions/Repeat.h"

namespace engine {

// Plays one retained action mTimes times by mapping overall progress to a run and a place within
// it. Each run is started, updated and stopped in update, and one update may finish several.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(float(double(action->getDuration()) * times)), mInner(action), mTimes(times) {
    mInner->retain();
}

Repeat::~Repeat() {
    mInner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    Repeat* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat* Repeat::clone() const {
    return create(mInner->clone(), mTimes);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = mInner->reverse();
    return r ? create(r, mTimes) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCompleted = 0;
    mInnerRunning = false;
}

void Repeat::stop() {
    // Only a run that was started and still has its target needs stopping.
    if (mInnerRunning && mInner->getTarget()) {
        mInner->stop();
    }
    mInnerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double now = double(t) * double(mDuration);
    const double runLength = double(mInner->getDuration());
    while (mTarget && mCompleted < mTimes) {
        if (!mInnerRunning) {
            mInner->startWithTarget(mTarget);
            mInnerRunning = true;
        }
        // With runs of 0.5 and times 3, t = 0.5 gives now = 0.75: the first run is finished, the
        // second gets 0.5.
        const double runEnd = runLength * double(mCompleted + 1);
        if (now + kTimeEpsilon < runEnd) {
            mInner->update(float((now - runLength * mCompleted) / runLength));
            return;
        }
        // A finished run gets exactly 1 even when the frame went past its end.
        mInner->update(1.0f);
        // The inner action may have stopped this one during its update.
        if (!mTarget) {
            return;
        }
        mInner->stop();
        mInnerRunning = false;
        ++mCompleted;
    }
}

} // namespace engine
