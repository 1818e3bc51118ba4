// KxProgBar, KxProgressBar and KxTimer: per-frame counting, finishing once, pausing, the minimum ratio
// and the timer's polling contract.
#include "toolkit/KxProgBar.h"
#include "toolkit/KxProgressBar.h"
#include "toolkit/KxTimer.h"

#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

namespace {

// Turns seconds into harness frames, which last 1/60 s each. Products such as 60 * 5 / 2 stay
// whole: 150 frames for 2.5 s.
constexpr int kFramesPerSecond = 60;

class ProgressTest : public ::testing::Test {
protected:
    // The picture has to be in the frame cache before a bar is created by its name, because
    // creation returns nullptr for an unknown frame.
    void SetUp() override {
        testframes::addFrame("bar_test.png", 20, 10);
        scene = engine::Scene::create();
        harness.run(scene);
        harness.step();
    }

    // Members are destroyed in reverse order, so declaring the cleanup before the harness makes
    // the harness go first and the cached frames last.
    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(ProgressTest, DecreasingBarEmptiesOverItsDurationAndFinishesOnce) {
    // This kind of bar counts as soon as it is in a running scene. No startTiming call is needed,
    // unlike with KxProgressBar.
    KxProgBar* bar = KxProgBar::createKxProgBar("bar_test.png", 5.0f, KxProgBar::DECREASE);
    ASSERT_NE(bar, nullptr);
    int calls = 0;
    bar->_callback = [&](KxProgBar* finished) {
        EXPECT_EQ(finished, bar);
        ++calls;
    };
    scene->addChild(bar);
    EXPECT_FLOAT_EQ(bar->_timer->getPercentage(), 100.0f);

    // 150 frames are 2.5 s of 5 s, so half of the bar is left.
    harness.step(kFramesPerSecond * 5 / 2);
    EXPECT_NEAR(bar->_timer->getPercentage(), 50.0f, 1.0f);
    EXPECT_EQ(calls, 0);

    // Brings the total to 298 frames, or 4.97 s, just short of the end. The next 4 frames cross
    // it, which leaves room for rounding in the summed frame times.
    harness.step(kFramesPerSecond * 5 / 2 - 2);
    EXPECT_EQ(calls, 0) << "finished before 5 s";
    harness.step(4);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(bar->getElapsed(), 5.0f);
    // Once finished, the bar stops counting: another second must change neither the elapsed time
    // nor the number of calls.
    const float elapsedAtFinish = bar->getElapsed();
    harness.step(kFramesPerSecond);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(bar->getElapsed(), elapsedAtFinish);
    // The finishing frame overshoots: at 301 frames the elapsed time is about 5.017 s, which
    // leaves about -0.33 percent. Code that reads the percentage in the callback has to expect
    // this.
    EXPECT_LT(bar->_timer->getPercentage(), 0.0f) << "the last frame is not clamped";
}

TEST_F(ProgressTest, IncreasingBarFinishesPastItsDuration) {
    KxProgBar* bar = KxProgBar::createKxProgBar("bar_test.png", 1.0f, KxProgBar::INCREASE);
    int calls = 0;
    bar->_callback = [&](KxProgBar*) { ++calls; };
    scene->addChild(bar);
    EXPECT_FLOAT_EQ(bar->_timer->getPercentage(), 0.0f);
    harness.step(kFramesPerSecond / 2);
    EXPECT_NEAR(bar->_timer->getPercentage(), 50.0f, 2.0f);
    // 62 frames in all. The bar finishes in the first frame past 1 s, where the percentage is
    // about 101.7.
    harness.step(kFramesPerSecond / 2 + 2);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(bar->_timer->getPercentage(), 100.0f) << "the last frame is not clamped";
}

TEST_F(ProgressTest, APausedBarIsFrozenAndStartTimingResumesFromTheSameTime) {
    KxProgBar* bar = KxProgBar::createKxProgBar("bar_test.png", 5.0f, KxProgBar::DECREASE);
    scene->addChild(bar);
    harness.step(kFramesPerSecond);
    // Ten seconds follow, twice the whole duration, so a bar that kept counting would have
    // finished by then.
    bar->_paused = true;
    const float elapsed = bar->getElapsed();
    const float percent = bar->_timer->getPercentage();
    harness.step(kFramesPerSecond * 10);
    EXPECT_FLOAT_EQ(bar->getElapsed(), elapsed);
    EXPECT_FLOAT_EQ(bar->_timer->getPercentage(), percent);

    // Clears the pause without rewinding: the bar goes on from about 1 s and reaches about 2 s
    // after 60 more frames.
    bar->startTiming();
    EXPECT_FALSE(bar->_paused);
    harness.step(kFramesPerSecond);
    EXPECT_NEAR(bar->getElapsed(), elapsed + 1.0f, 0.02f);
}

TEST_F(ProgressTest, BarBackgroundLiesBehindTheFill) {
    KxProgBar* bar = KxProgBar::createKxProgBar("bar_test.png", 5.0f, KxProgBar::DECREASE);
    // The background becomes a child of the fill's own node, and its negative z-order puts it
    // behind that parent. With the anchor at the lower left, {3, 4} is the position of its corner.
    bar->setProgressBg("bar_test.png", {3, 4});
    ASSERT_EQ(bar->_timer->getChildrenCount(), 1u);
    engine::Node* background = bar->_timer->getChildren().front();
    EXPECT_EQ(background->getLocalZOrder(), -1);
    EXPECT_EQ(background->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_EQ(background->getPosition(), (engine::Vec2{3, 4}));
}

TEST_F(ProgressTest, StretchedBarFollowsTheMinimumRatioRule) {
    // Picture 20 wide on a 200-point bar: minRatio 0.1.
    KxProgressBar* bar = KxProgressBar::createKxProgressBar("bar_test.png", {200, 10});
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getMinRatio(), 0.1f);
    EXPECT_EQ(bar->getContentSize(), (engine::Size{200, 10}));
    engine::NineSliceSprite* sprite = bar->getBarSprite();
    // On a 200-point bar, 1.5 is cut to 1 and gives 200, while 0.05 is raised to the minimum ratio
    // 0.1 and gives 20, the width of the unstretched picture. Zero and negative fractions hide the
    // sprite, and its width is then not checked.
    const struct {
        float fraction;
        bool visible;
        float width;
    } cases[] = {
        {1.5f, true, 200}, {0.5f, true, 100}, {0.05f, true, 20}, {0.0f, false, 0}, {-0.2f, false, 0}};
    for (const auto& c : cases) {
        // Resets what an earlier case may have left, so that the visibility found afterwards comes
        // from this fraction alone.
        sprite->setVisible(true);
        bar->updateProgress(c.fraction);
        EXPECT_EQ(sprite->isVisible(), c.visible) << c.fraction;
        if (c.visible) {
            EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.width) << c.fraction;
            EXPECT_FLOAT_EQ(sprite->getContentSize().height, 10.0f);
        }
    }
}

TEST_F(ProgressTest, InitProgressSetsWidthAndElapsedButNotVisibility) {
    KxProgressBar* bar =
        KxProgressBar::createKxProgressBar("bar_test.png", {200, 10}, 10.0f, KxProgressBar::DECREASE);
    engine::NineSliceSprite* sprite = bar->getBarSprite();
    // Hides the sprite first, to show that initProgress does not bring it back.
    bar->updateProgress(0.0f);
    bar->initProgress(0.3f);
    EXPECT_FALSE(sprite->isVisible());
    // 0.3 of 200 points is 60. For a decreasing bar a remaining fraction of 0.3 means that 0.7 of
    // the 10 s has passed, hence 7 s elapsed.
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 60.0f);
    EXPECT_FLOAT_EQ(bar->getElapsed(), 7.0f);
    // 0.02 lies below the minimum ratio 0.1, so the width stops at 20 here too.
    bar->initProgress(0.02f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20.0f);
}

TEST_F(ProgressTest, StretchedBarCountsOnlyAfterStartTimingAndFinishesOnce) {
    KxProgressBar* bar =
        KxProgressBar::createKxProgressBar("bar_test.png", {200, 10}, 1.0f, KxProgressBar::DECREASE);
    int calls = 0;
    bar->_callback = [&](KxProgressBar*) { ++calls; };
    scene->addChild(bar);
    // A full second in the scene, as long as the bar's duration, passes without counting because
    // startTiming has not been called.
    harness.step(kFramesPerSecond);
    EXPECT_FLOAT_EQ(bar->getElapsed(), 0.0f);

    bar->startTiming();
    harness.step(kFramesPerSecond / 2);
    // Half of the time leaves half of 200 points. One frame is worth about 3.3 points, so the
    // tolerance of 4 allows for one frame more or less.
    EXPECT_NEAR(bar->getBarSprite()->getContentSize().width, 100.0f, 4.0f);
    bar->setPaused(true);
    // Three paused seconds exceed the duration and still must not finish the bar. After the pause
    // it goes on from the half, so one more second is more than enough.
    harness.step(kFramesPerSecond * 3);
    EXPECT_EQ(calls, 0);
    bar->setPaused(false);
    harness.step(kFramesPerSecond);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bar->getBarSprite()->isVisible());
    harness.step(kFramesPerSecond);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProgressTest, AFinishCallbackMayRemoveItsBar) {
    int calls = 0;
    KxProgBar* bar = KxProgBar::createKxProgBar("bar_test.png", 0.1f, KxProgBar::DECREASE);
    // The bar is taken out of the scene from inside its own update, so the update has to survive
    // that. The counter lives in the test and outlasts both bars, and the test does not touch the
    // bar pointers after this.
    bar->_callback = [&calls](KxProgBar* finished) {
        finished->removeFromParent();
        ++calls;
    };
    scene->addChild(bar);
    KxProgressBar* stretched =
        KxProgressBar::createKxProgressBar("bar_test.png", {200, 10}, 0.1f, KxProgressBar::INCREASE);
    stretched->_callback = [&calls](KxProgressBar* finished) {
        finished->removeFromParent();
        ++calls;
    };
    scene->addChild(stretched);
    stretched->startTiming();
    harness.step(kFramesPerSecond);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ProgressTest, MissingFrameGivesNoBar) {
    // Both factories report an unknown picture with nullptr instead of an empty bar, so callers
    // must check the result before using it.
    EXPECT_EQ(KxProgBar::createKxProgBar("bar_test_missing.png", 1.0f, KxProgBar::INCREASE), nullptr);
    EXPECT_EQ(KxProgressBar::createKxProgressBar("bar_test_missing.png", {100, 10}), nullptr);
}

TEST_F(ProgressTest, TimerTimesOutAtExactlyItsLimitAndAddTimeBringsItNearer) {
    KxTimer* timer = KxTimer::createKxTimer(1.0f);
    scene->addChild(timer);
    // The timer is paused before it was ever started; ten frames in the scene must leave its
    // elapsed time at zero.
    timer->pauseTimer();
    EXPECT_FALSE(timer->isTimerRunning());
    harness.step(10);
    EXPECT_FLOAT_EQ(timer->getElapsed(), 0.0f) << "counts before startTimer";

    // addTime works on a stopped timer too and moves the elapsed time forward. Reaching the limit
    // exactly already counts as timed out, whereas KxProgBar finishes only past its duration.
    timer->addTime(1.0f);
    EXPECT_TRUE(timer->isTimeOut()) << "elapsed equal to the limit";
    timer->reset();
    EXPECT_FALSE(timer->isTimeOut());

    timer->startTimer();
    // A start of 0.5 s leaves 0.5 s to run, which is 30 frames. One frame either way is allowed
    // for rounding, and the limit of 200 ends the loop if the timer never times out.
    timer->addTime(0.5f);
    int frames = 0;
    while (!timer->isTimeOut() && frames < 200) {
        harness.step();
        ++frames;
    }
    EXPECT_NEAR(frames, kFramesPerSecond / 2, 1);
}

TEST_F(ProgressTest, TimerNeverFiresByItselfAndExecuteRewindsWithoutStopping) {
    KxTimer* timer = KxTimer::createKxTimer(0.5f);
    int calls = 0;
    timer->_callback = [&](KxTimer*) { ++calls; };
    scene->addChild(timer);
    timer->startTimer();
    // A full second is twice the limit, yet the callback stays silent. The owner has to poll
    // isTimeOut and call execute itself.
    harness.step(kFramesPerSecond);
    EXPECT_TRUE(timer->isTimeOut());
    EXPECT_EQ(calls, 0);

    // Runs the callback once and sets the elapsed time back to zero while the timer keeps running,
    // so six more frames bring it to 0.1 s.
    timer->execute();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(timer->getElapsed(), 0.0f);
    harness.step(6);
    EXPECT_NEAR(timer->getElapsed(), 0.1f, 0.001f);

    // A pause keeps the 0.1 s already counted, and resumeTimer adds to it: six more frames make
    // 0.2 s.
    timer->pauseTimer();
    harness.step(30);
    EXPECT_NEAR(timer->getElapsed(), 0.1f, 0.001f);
    timer->resumeTimer();
    harness.step(6);
    EXPECT_NEAR(timer->getElapsed(), 0.2f, 0.001f);
}

} // namespace
