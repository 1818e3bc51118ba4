// FrameLoop: one presented frame of the game, the body of every host's main loop.
#include "engine/director/FrameLoop.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace engine {

// Turns clock readings into whole logic steps and hands them to the Director. In real time, step()
// gets its count from stepsDue(), which keeps the unspent fraction in mPendingSteps for the next
// frame. secondsUntilNextStep() reads the same state without changing it.
FrameLoop::FrameLoop(Pacing pacing) : mPacing(pacing) {}

int FrameLoop::step(double now) {
    Director* director = Director::getInstance();
    const int scale = director->getStepScale();
    if (mPacing == Pacing::OneStepPerFrame) {
        director->mainLoopSteps(scale);
        return director->isAnimating() ? scale : 0;
    }
    const int due = stepsDue(now, director->getAnimationInterval());
    if (!director->isAnimating()) {
        // stepsDue() has already moved mLastTime, so clearing the fraction leaves nothing owed on
        // resume.
        mPendingSteps = 0.0;
        director->mainLoopSteps(0);
        return 0;
    }
    // A scale of 0 still makes this call, with 0 steps; a frame with nothing due makes none.
    if (due > 0)
        director->mainLoopSteps(due * scale);
    return due * scale;
}

double FrameLoop::secondsUntilNextStep(double now) const {
    if (!mStarted)
        return 0.0;
    const double interval = Director::getInstance()->getAnimationInterval();
    const double owed = mPendingSteps + std::max(0.0, now - mLastTime) / interval;
    return std::max(0.0, (1.0 - owed) * interval);
}

int FrameLoop::stepsDue(double now, double interval) {
    if (!mStarted) {
        // The first frame runs at once; the clock counts from it.
        mStarted = true;
        mLastTime = now;
        return 1;
    }
    mPendingSteps += std::max(0.0, now - mLastTime) / interval;
    mLastTime = now;
    const int steps = std::min(static_cast<int>(mPendingSteps), kMaxStepsPerFrame);
    // With 2.6 pending, 2 steps run and 0.6 carries over; with 5.3, 4 run and 1.3 is dropped.
    mPendingSteps = steps == kMaxStepsPerFrame ? 0.0 : mPendingSteps - steps;
    return steps;
}

} // namespace engine
