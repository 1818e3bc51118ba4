// The frame step: fixed logic steps paced by real time with a catch-up cap, or one per frame.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// Feeds FrameLoop::step() chosen clock readings and checks how many logic steps it runs, in two
// tests also through the Director's frame count. Times are in seconds, written as multiples of
// kTick so that a reading shows how many steps are owed. The Director is shared, so counts are
// compared as differences, and a test that stops the animation or changes the step scale sets it
// back before it ends.
constexpr double kTick = 1.0 / 60.0;

struct Frame {
    double now;
    int steps;
};

} // namespace

TEST(FrameLoop, RealTimeRunsTheStepsTimeCallsForAtMostFourAndDropsTheRest) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    FrameLoop loop(FrameLoop::Pacing::RealTime);
    const Frame frames[] = {
        {100.0, 1},                     // the first frame runs at once and starts the clock
        {100.0 + 0.5 * kTick, 0},       // half a step owed
        {100.0 + 1.5 * kTick, 1},       // the half carries over
        {100.0 + 3.5 * kTick, 2},       // two at once
        {100.0 + 3.5 * kTick + 1.0, 4}, // a one-second stall: four, the rest dropped
        {100.0 + 4.6 * kTick + 1.0, 1}, // no fast-forward after the stall
        {100.0 + 4.6 * kTick + 0.5, 0}, // a clock going back owes nothing
    };
    // The rows depend on their order, because one loop carries the remainder along: 0.5 owed plus
    // 1 tick runs one step and leaves 0.5, then 2 more ticks run two. After the stall, 1.1 ticks
    // run just one.
    for (const Frame& frame : frames) {
        const auto before = Director::getInstance()->getTotalFrames();
        EXPECT_EQ(loop.step(frame.now), frame.steps) << "at " << frame.now;
        EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, static_cast<unsigned>(frame.steps));
    }
}

TEST(FrameLoop, SaysHowLongUntilTheNextStepIsDue) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    FrameLoop loop(FrameLoop::Pacing::RealTime);
    EXPECT_EQ(loop.secondsUntilNextStep(100.0), 0.0) << "the first frame runs at once";
    loop.step(100.0);
    EXPECT_NEAR(loop.secondsUntilNextStep(100.0), kTick, 1e-9);
    EXPECT_NEAR(loop.secondsUntilNextStep(100.0 + 0.25 * kTick), 0.75 * kTick, 1e-9);
    EXPECT_EQ(loop.step(100.0 + 0.5 * kTick), 0);
    EXPECT_NEAR(loop.secondsUntilNextStep(100.0 + 0.5 * kTick), 0.5 * kTick, 1e-9) << "the half owed counts";
    // The 0.5 already owed plus 0.7 since the last step makes 1.2 ticks, so a step is due now;
    // running it leaves 0.2 owed and 0.8 to wait.
    EXPECT_EQ(loop.secondsUntilNextStep(100.0 + 1.2 * kTick), 0.0);
    EXPECT_EQ(loop.step(100.0 + 1.2 * kTick), 1);
    EXPECT_NEAR(loop.secondsUntilNextStep(100.0 + 1.2 * kTick), 0.8 * kTick, 1e-9);
}

TEST(FrameLoop, StoppedFramesRunNoStepsAndCatchNothingUpAfterwards) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    FrameLoop loop(FrameLoop::Pacing::RealTime);
    loop.step(0.0);
    EXPECT_EQ(loop.step(kTick), 1);
    Director::getInstance()->stopAnimation();
    // A stopped call still moves the loop's clock along. The restart therefore counts from 20.0
    // and owes 1.5 ticks; counting the stopped time would give the cap of four.
    EXPECT_EQ(loop.step(10.0), 0);
    EXPECT_EQ(loop.step(20.0), 0);
    Director::getInstance()->startAnimation();
    EXPECT_EQ(loop.step(20.0 + 1.5 * kTick), 1);
}

TEST(FrameLoop, OneStepPerFrameIgnoresTheClock) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    FrameLoop loop(FrameLoop::Pacing::OneStepPerFrame);
    const auto before = Director::getInstance()->getTotalFrames();
    // Repeated, jumping and backward readings each give exactly one step.
    for (double now : {0.0, 0.0, 5.0, 5.001, 1.0})
        EXPECT_EQ(loop.step(now), 1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 5u);
}

TEST(FrameLoop, TheStepScaleHoldsOrSpeedsTheLogicWhileInputAndDrawingGoOn) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    Director* director = Director::getInstance();
    for (const FrameLoop::Pacing pacing : {FrameLoop::Pacing::RealTime, FrameLoop::Pacing::OneStepPerFrame}) {
        FrameLoop loop(pacing);
        // Uses up the immediate first frame, so that in real time each later advance of one tick
        // makes exactly one step due.
        loop.step(0.0);
        const struct {
            int scale;
            int steps;
        } cases[] = {{0, 0}, {2, 2}, {4, 4}, {1, 1}};
        double now = 0.0;
        for (const auto& c : cases) {
            director->setStepScale(c.scale);
            now += kTick;
            const auto before = director->getTotalFrames();
            // One due step is multiplied by the scale, so both pacings give the same count: none
            // at 0, four at 4.
            EXPECT_EQ(loop.step(now), c.steps) << "scale " << c.scale;
            EXPECT_EQ(director->getTotalFrames() - before, static_cast<unsigned>(c.steps));
        }
    }
    director->setStepScale(1);
}
