// Timers and per-frame updates: intervals, the re-schedule rule, pausing, removal from callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// Checks when timers, per-frame updates and actions run by counting their calls over a known
// number of 1/60 s frames. This node counts its update() calls and keeps the last frame time,
// while timer callbacks count in local variables or note the frame number. The fixture puts one
// such node into a running scene and steps once, so tests start with the node already active.
// Expected counts come from turning seconds into frames, such as 0.1 s into 6.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0.0f;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        node = CountingNode::create();
        scene->addChild(node);
        harness.run(scene);
        harness.step();
    }

    // Runs frames, counting them in `frame`; returns the frames recorded in `runs`.
    std::vector<int> runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the step, so a callback in the first frame records 1 and not 0.
            ++frame;
            harness.step();
        }
        // The list is never cleared, so a later call would return the earlier runs as well.
        return runs;
    }

    engine::testing::HeadlessHarness harness;
    Scene* scene = nullptr;
    CountingNode* node = nullptr;
    std::vector<int> runs;
    int frame = 0;
};

} // namespace

TEST_F(SchedulerTest, IntervalTimerRunsOnTimeAndRepeatCountsExtraRuns) {
    node->schedule([&](float) { runs.push_back(frame); }, 0.1f, 2, 0.05f, "t");
    // First run after the 0.05 s delay (frame 3), then every 0.1 s (6 frames), 1 + 2 runs.
    EXPECT_EQ(runFrames(40), (std::vector<int>{3, 9, 15}));
    // Forty frames go well past the last run at 15, so an extra run would show above, and the
    // finished timer has removed its own key.
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTest, ReschedulingAnExistingKeyOnlyChangesItsInterval) {
    int calls = 0;
    // The 20 frames below are 0.33 s, short of this interval, so nothing has run when the key is
    // scheduled again.
    node->schedule([&](float) { ++calls; }, 0.5f, "tick");
    runFrames(20);
    // Same key, other callback and a shorter interval: the first callback stays, elapsed time is kept.
    node->schedule([&](float) { calls += 100; }, 0.4f, "tick");
    runFrames(4);
    // A restarted clock would give 0 here, and a replaced callback would give 100.
    EXPECT_EQ(calls, 1); // 24 frames = 0.4 s since the start
    runFrames(24);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAndUpdatesGetTheFrameTime) {
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.25f, "once");
    node->scheduleUpdate();
    // One second is four times the 0.25 s delay, so a timer that repeated would be counted more
    // than once.
    runFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->updates, 60);
    EXPECT_FLOAT_EQ(node->lastDt, 1.0f / 60.0f);
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersAndActionsAndResumeContinues) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.0f, "every");
    // 60 units in one second is one unit a frame, so the position shows how many frames the action
    // has received.
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    runFrames(30);
    Director::getInstance()->pause();
    runFrames(30);
    EXPECT_EQ(calls, 30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    Director::getInstance()->resume();
    // The paused frames are not made up: 30 more complete the move and bring the calls to 60.
    runFrames(30);
    EXPECT_EQ(calls, 60);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
}

TEST_F(SchedulerTest, NodePauseHoldsOnlyThatNode) {
    auto* other = CountingNode::create();
    scene->addChild(other);
    node->scheduleUpdate();
    other->scheduleUpdate();
    node->pause();
    runFrames(10);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(other->updates, 10);
    node->resume();
    runFrames(10);
    // Ten and not twenty, as the updates missed during the pause are not delivered later.
    EXPECT_EQ(node->updates, 10);
}

TEST_F(SchedulerTest, TimersOfANodeOutsideTheRunningSceneWait) {
    auto* loose = CountingNode::create();
    loose->scheduleUpdate();
    int calls = 0;
    loose->schedule([&](float) { ++calls; }, 0.0f, "t");
    // With no parent to hold it, the node would be freed with the autorelease pool at the end of
    // the first frame.
    loose->retain();
    runFrames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(loose->updates, 0);
    scene->addChild(loose);
    runFrames(10);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(loose->updates, 10);
    // Leaving without cleanup holds them again.
    loose->removeFromParentAndCleanup(false);
    runFrames(10);
    EXPECT_EQ(calls, 10);
    loose->release();
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int a = 0, b = 0;
    node->schedule(
        [&](float) {
            ++a;
            // The callback goes on using its captures after dropping its own timer, so the
            // function object has to last until the call returns.
            node->unschedule("a");
            node->unschedule("b");
            node->schedule([&](float) { ++b; }, 0.0f, "c");
        },
        0.0f, "a");
    node->schedule([&](float) { b += 100; }, 0.0f, "b");
    runFrames(5);
    EXPECT_EQ(a, 1);
    // "c" is added in frame 1 and runs in frames 2 to 5, which makes 4. One run of "b" would have
    // added 100.
    EXPECT_EQ(b, 4); // "b" never ran; "c" runs from the next frame on
}

TEST_F(SchedulerTest, RemovingANodeWithCleanupDropsItsTimers) {
    auto* child = CountingNode::create();
    scene->addChild(child);
    child->scheduleUpdate();
    child->schedule([](float) {}, 0.1f, "t");
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("t", child));
    // Keeps the pointer valid as a lookup key after the parent has let go of the child.
    child->retain();
    child->removeFromParent();
    // No frame is stepped in between, so the timers have to be gone as soon as the removal
    // returns.
    EXPECT_FALSE(scheduler->isScheduled("t", child));
    EXPECT_FALSE(scheduler->isUpdateScheduled(child));
    child->release();
}
