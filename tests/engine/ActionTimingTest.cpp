// Action timing at 60 frames per second, driven through the headless harness.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// Checks what actions have done after an exact number of steps of one sixtieth of a second. The
// fixture puts one node in a running scene; tests start actions on it or on nodes of their own,
// advance time with harness.step(n), and then compare positions, scales, rotations or recorded
// calls. Durations convert to steps by multiplying by 60, so 0.25 s is 15 steps. Where a test
// loops over cases on the shared node, each case sets its starting state and runs long enough for
// its actions to finish before the next begins.
class ActionTiming : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        harness.run(scene);
    }

    engine::testing::HeadlessHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

} // namespace

TEST_F(ActionTiming, DelayThenCallFiresOnTheFrameWhereTheDelayHasElapsed) {
    std::vector<int> fired;
    int frame = 0;
    // Captures the loop variable itself by reference, so a call records the number of the step in
    // progress, counted from 1.
    auto record = [&] { fired.push_back(frame); };
    // 0.08 s is 4.8 frames: the call belongs to frame 5; 0.58 s in all is 34.8 frames: frame 35.
    node->runAction(Sequence::create(DelayTime::create(0.08f), CallFunc::create(record),
                                     DelayTime::create(0.5f), CallFunc::create(record)));
    for (frame = 1; frame <= 40; ++frame) {
        harness.step();
    }
    EXPECT_EQ(fired, (std::vector<int>{5, 35}));
}

TEST_F(ActionTiming, StaggeredDelaysKeepExactFrames) {
    // Sequences started together with delays of i * 0.08 s fire on frames ceil(i * 4.8).
    std::vector<int> frameOf(6, -1);
    // Declared outside the loop below because the callbacks read it later, during the steps; i is
    // copied into each callback since it will have changed by then.
    int frame = 0;
    for (int i = 0; i < 6; ++i) {
        node->runAction(Sequence::create(DelayTime::create(float(i) * 0.08f),
                                         CallFunc::create([&, i] { frameOf[i] = frame; })));
    }
    for (frame = 1; frame <= 30; ++frame) {
        harness.step();
    }
    // A delay of zero still waits for the first step, hence 1 and not 0. The last delay, 0.4 s, is
    // 24 whole frames, so a rounding error that made it fire late would show as 25.
    EXPECT_EQ(frameOf, (std::vector<int>{1, 5, 10, 15, 20, 24}));
}

TEST_F(ActionTiming, InstantsPassedInOneFrameFireInOrder) {
    std::vector<int> order;
    // The middle callback records 20 if the node is still visible, so the expected 2 proves that
    // Hide took effect before the next action in the same step.
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), Hide::create(),
                                     CallFunc::create([&] { order.push_back(node->isVisible() ? 20 : 2); }),
                                     Show::create(), CallFunc::create([&] { order.push_back(3); })));
    harness.step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTiming, MoveEndsExactlyAtItsDurationAndSpawnRunsTogether) {
    node->runAction(Spawn::create(MoveBy::create(0.5f, {100, 0}), ScaleTo::create(0.25f, 2.0f)));
    harness.step(15); // 0.25 s
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    // Step 29 of 30 leaves the move at about 96.7, still running; the step after it both reaches
    // the end and removes the action.
    harness.step(14);
    EXPECT_LT(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    harness.step(1);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    // 0.1 s runs do not divide into whole frames; after 3 s (180 frames) exactly 30 runs are done.
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10.0f)));
    // Each run turns by 10 degrees, so 30 runs give 300. If the time left over at the end of a run
    // were dropped, the turns would fall behind this total.
    harness.step(180);
    EXPECT_NEAR(node->getRotation(), 300.0f, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, RepeatRunsTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // Three runs need only 0.3 s, or 18 steps; the rest would expose a fourth call.
    harness.step(100);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTiming, EasesStartAtTheStartAndEndAtTheEnd) {
    struct Case {
        const char* name;
        // A factory rather than a ready action, so that each case wraps a fresh MoveTo. The
        // lambdas capture nothing, which is what lets them convert to this plain function pointer.
        ActionInterval* (*make)(ActionInterval*);
    };
    const Case cases[] = {
        {"EaseIn", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2.0f); }},
        {"EaseOut", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 3.0f); }},
        {"EaseElasticOut", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }},
        {"EaseElasticOut 0.9",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a, 0.9f); }},
        {"EaseSineInOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }},
        {"EaseBackOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(0, 0);
        node->runAction(c.make(MoveTo::create(1.2f, {360, 640})));
        harness.step(1);
        // The whole way is about 734 points, so 367 is half of it: even the fastest ease must stay
        // below that after one step of 72.
        EXPECT_LT(node->getPosition().distance({0, 0}), 367.0f); // no jump to the end
        harness.step(71);
        EXPECT_FLOAT_EQ(node->getPositionX(), 360.0f);
        EXPECT_FLOAT_EQ(node->getPositionY(), 640.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, ElasticOutOvershootsBeforeSettling) {
    float highest = 0.0f;
    node->runAction(EaseElasticOut::create(MoveBy::create(1.2f, {0, 100})));
    for (int i = 0; i < 72; ++i) {
        harness.step();
        // The peak lies somewhere inside the 1.2 s, so the height is sampled after every step; 110
        // asks for an overshoot of more than a tenth of the way.
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_GT(highest, 110.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.0f);
}

TEST_F(ActionTiming, RotateToFoldsTheWayOnce) {
    struct Case {
        float from, to, end;
    };
    // The start is reduced into one turn, the difference folded by 360 once.
    const Case cases[] = {{350.0f, 10.0f, 370.0f},  {10.0f, 350.0f, -10.0f}, {725.0f, 0.0f, 0.0f},
                          {-350.0f, 0.0f, -360.0f}, {90.0f, 270.0f, 270.0f}, {0.0f, 200.0f, -160.0f}};
    // From 350 to 10 the difference of -340 becomes 20, ending at 370: the result is not brought
    // back into one turn. A start of 725 is first reduced to 5. A difference of exactly 180 is not
    // folded, so 90 to 270 ends at 270.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        harness.step(30);
        EXPECT_NEAR(node->getRotation(), c.end, 1e-3);
    }
}

TEST_F(ActionTiming, BezierEndsAtItsEndPoint) {
    node->setPosition(100, 100);
    // The points are offsets from the start, so the end is (300, 100). Half way, the two control
    // points lift y by 2 * 0.375 * 200 = 150, to 250.
    node->runAction(BezierBy::create(0.5f, {{50, 200}, {150, 200}, {200, 0}}));
    harness.step(15);
    EXPECT_GT(node->getPositionY(), 200.0f); // half way the curve is high above the chord
    harness.step(15);
    EXPECT_NEAR(node->getPositionX(), 300.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);

    // BezierTo takes absolute points: it ends at (360, 1200) although it starts from (300, 100).
    node->runAction(BezierTo::create(0.5f, {{0, 0}, {700, 0}, {360, 1200}}));
    harness.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 360.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 1200.0f);
}

TEST_F(ActionTiming, ReverseUndoesMovesAndScales) {
    node->setPosition(10, 20);
    node->setScale(2.0f);
    auto* move = MoveBy::create(0.2f, {100, -50});
    auto* scale = ScaleBy::create(0.2f, 3.0f, 0.5f);
    // ScaleBy multiplies: x goes from 2 to 6 and y from 2 to 1, and the reverse brings both back
    // to 2. Each half takes 12 steps.
    node->runAction(
        Sequence::create(Spawn::create(move, scale), Spawn::create(move->reverse(), scale->reverse())));
    harness.step(12);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 6.0f, 1e-4);
    harness.step(12);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 2.0f, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 2.0f, 1e-4);

    auto* there = Sequence::create(MoveBy::create(0.1f, {30, 0}), RotateBy::create(0.1f, 90.0f));
    // Four parts of 0.1 s make 24 steps. The move starts from the x of 10 left by the first half
    // of the test.
    node->runAction(Sequence::create(there, there->reverse()));
    harness.step(24);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3);
}

TEST_F(ActionTiming, OverlappingMovesOnOneNodeAddUp) {
    struct Case {
        const char* name;
        float secondStart; // seconds after the first move
        float secondDuration;
    };
    // Out and back beside a longer move, one inside the other, one ending after the other.
    const Case cases[] = {
        {"nudge inside a sink", 0.1f, 0.3f}, {"same start", 0.0f, 0.6f}, {"ends later", 0.4f, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(100, 100);
        node->runAction(MoveBy::create(0.6f, {0, -60}));
        node->runAction(Sequence::create(DelayTime::create(c.secondStart),
                                         MoveBy::create(c.secondDuration / 2, {-10, 8}),
                                         MoveBy::create(c.secondDuration / 2, {10, -8})));
        // The latest case ends at 0.4 + 0.6 = 1 s, or 60 steps, so everything has finished by now.
        // The out and back parts cancel, leaving only the -60 of the long move.
        harness.step(72);
        EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3);
        // A position set during a move is kept: the move adds only what is left of it.
        node->runAction(MoveBy::create(0.5f, {50, 0}));
        harness.step(15);
        // Made half way through a move along x; the final y of 60 is the earlier 40 plus this 20.
        node->setPositionY(node->getPositionY() + 20);
        harness.step(15);
        EXPECT_NEAR(node->getPositionX(), 150.0f, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3);
    }
}

TEST_F(ActionTiming, TheLastCallOfASequenceMayDestroyItsNode) {
    Node* child = Node::create();
    scene->addChild(child);
    // Counted with the child alive but before its actions exist, so the drop expected below needs
    // the child freed with no leftover actions making up for it.
    const int before = RefCounted::liveObjectCount();
    bool after = false;
    child->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}),
                                      CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                      CallFunc::create([&] { after = true; })));
    harness.step(10);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_FALSE(after); // the sequence ended with its node
    EXPECT_LT(RefCounted::liveObjectCount(), before);

    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    harness.step(5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTiming, ActionsWaitUntilTheirNodeEntersTheRunningScene) {
    Node* loose = Node::create();
    // Until it has a parent nothing else owns the node, and it loses its parent again later; this
    // reference keeps it alive until the release() at the end.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, {100, 0}));
    harness.step(60);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.0f);
    scene->addChild(loose);
    // The second spent outside the scene used none of the move's 0.5 s: 15 steps here and 15 after
    // the return complete it.
    harness.step(15);
    EXPECT_NEAR(loose->getPositionX(), 50.0f, 1e-3);
    // Leaving the scene (without cleanup) holds it; coming back continues.
    loose->removeFromParentAndCleanup(false);
    harness.step(30);
    EXPECT_NEAR(loose->getPositionX(), 50.0f, 1e-3);
    scene->addChild(loose);
    harness.step(15);
    EXPECT_NEAR(loose->getPositionX(), 100.0f, 1e-3);
    loose->release();
}

TEST_F(ActionTiming, TagsFindAndStopActionsAndSpeedScalesTime) {
    auto* fade = FadeOut::create(1.0f);
    fade->setTag(7);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), fade);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    harness.step(5);
    // Full opacity shows that the fade was stopped before it had taken any step.
    EXPECT_EQ(node->getOpacity(), 255);

    node->runAction(Speed::create(MoveBy::create(1.0f, {60, 0}), 2.0f));
    // At double speed the one-second move needs only 30 steps.
    harness.step(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
}
