// FrameLoop: one presented frame of the game, the body of every host's main loop.
#pragma once

namespace engine {

// The desktop host calls step() in a loop, the browser from its animation frame. Logic advances
// in fixed steps of the Director's animation interval: in real time as many as the time since the
// last frame calls for, at most kMaxStepsPerFrame (a stall does not fast-forward the game, the
// time beyond is dropped); with one step per frame (headless, scripted runs) exactly one, whatever
// the clock says. Either way the frame is drawn once, and the Director's step scale multiplies the
// steps (0 holds the game, input and drawing go on).
class FrameLoop {
public:
    enum class Pacing { RealTime, OneStepPerFrame };

    static constexpr int kMaxStepsPerFrame = 4;

    explicit FrameLoop(Pacing pacing);

    // Runs one frame at `now` (seconds on any steady clock) and returns the logic steps it ran.
    // The first call runs one step at once and starts the clock. While the Director is stopped (in
    // the background) the frame only polls input, and the time spent there is not caught up.
    int step(double now);
    // Real time from `now` until the next logic step is due: 0 when one is due already, and before
    // the first frame. A host may sleep that long instead of polling.
    double secondsUntilNextStep(double now) const;

private:
    int stepsDue(double now, double interval);

    Pacing mPacing;
    bool mStarted = false;
    double mLastTime = 0.0;
    double mPendingSteps = 0.0;
};

} // namespace engine
