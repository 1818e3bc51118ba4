// Touch and key delivery: claiming, swallowing, scene-graph order, the enable switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Event.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// A square that claims touches inside its box and records what it hears.
struct Pad {
    // Plain pointers that own nothing. Once the node is removed from its parent, neither it nor
    // its listener may be used through the pad.
    Node* node = nullptr;
    EventListenerTouchOneByOne* listener = nullptr;
    // One entry per handler call, in order. Moves carry the horizontal step since the last
    // position, ends the horizontal distance from the start, both cut to whole numbers.
    std::vector<std::string> heard;
};

class TouchRouting : public ::testing::Test {
protected:
    void SetUp() override {
        // Nodes outside the running scene hear nothing, so the scene is run and given a frame
        // before a test adds pads to it.
        scene = Scene::create();
        harness.run(scene);
        harness.step();
    }

    void makePad(Pad& pad, Node* parent, int z, Vec2 position, bool swallow = true) {
        pad.node = Node::create();
        pad.node->setContentSize({200, 200});
        pad.node->setPosition(position);
        parent->addChild(pad.node, z);
        pad.listener = EventListenerTouchOneByOne::create();
        pad.listener->setSwallowTouches(swallow);
        // The handlers copy this pointer and use it long after makePad returns, so the Pad must
        // stay at its address while its listener can still be called.
        Pad* p = &pad;
        pad.listener->onTouchBegan = [p](Touch* touch, Event*) {
            // The location is compared with the box without any conversion, which suits parents
            // left at their default position, as all of them are here.
            const bool inside = p->node->getBoundingBox().containsPoint(touch->getLocation());
            p->heard.push_back(inside ? "began" : "refused");
            // The return value is the claim: after false, this listener hears no move, end or
            // cancel for that touch.
            return inside;
        };
        pad.listener->onTouchMoved = [p](Touch* t, Event*) {
            p->heard.push_back("moved " + std::to_string(int(t->getDelta().x)));
        };
        pad.listener->onTouchEnded = [p](Touch* t, Event*) {
            p->heard.push_back("ended " + std::to_string(int(t->getLocation().x - t->getStartLocation().x)));
        };
        pad.listener->onTouchCancelled = [p](Touch*, Event*) { p->heard.push_back("cancelled"); };
        // Ties the listener to the node's place in the tree, so z and parentage decide who is
        // asked first.
        dispatcher().addEventListenerWithSceneGraphPriority(pad.listener, pad.node);
    }

    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    engine::testing::HeadlessHarness harness;
    Scene* scene = nullptr;
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(TouchRouting, TheTopNodeClaimsAndSwallowsTheLowerGetsNothing) {
    Pad lower, upper;
    makePad(upper, scene, 5, {100, 100}); // added first, but drawn on top
    makePad(lower, scene, 1, {150, 150});
    // The point lies in both pads. The upper one is asked first and swallows, so the lower is not
    // even asked: its list stays empty instead of holding "refused".
    harness.touchDown({200, 200});
    harness.touchMove({230, 200});
    harness.touchUp({240, 200});
    EXPECT_EQ(upper.heard, (Heard{"began", "moved 30", "ended 40"}));
    EXPECT_TRUE(lower.heard.empty());
}

TEST_F(TouchRouting, ARefusedTouchFallsThroughAndMovesGoToTheClaimerOnly) {
    Pad lower, upper;
    makePad(lower, scene, 0, {0, 0});
    makePad(upper, scene, 1, {400, 400});
    // Outside the upper pad, which refuses and drops out of this touch; the lower one then claims
    // it and alone gets the move and the end.
    harness.touchDown({50, 50});
    harness.touchMove({60, 50});
    harness.touchUp({60, 50});
    EXPECT_EQ(upper.heard, (Heard{"refused"}));
    EXPECT_EQ(lower.heard, (Heard{"began", "moved 10", "ended 10"}));
}

TEST_F(TouchRouting, AFingerThatBeginsAgainCancelsItsUnfinishedTouch) {
    Pad pad;
    makePad(pad, scene, 0, {100, 100});
    harness.touchDown({150, 150});
    harness.touchDown({160, 150}); // the end of the first touch never came
    // Measured from the second start: 170 - 160 = 10, where the abandoned touch would have given
    // 20. The second touchUp finds no touch in progress and is not heard.
    harness.touchUp({170, 150});
    harness.touchUp({170, 150});
    EXPECT_EQ(pad.heard, (Heard{"began", "cancelled", "began", "ended 10"}));
}

TEST_F(TouchRouting, CancelledTouchesTellTheirClaimersAndEndNowhere) {
    Pad pad;
    makePad(pad, scene, 0, {100, 100});
    harness.touchDown({150, 150});
    dispatcher().cancelTouches();
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
    // The finger is still down as far as the harness goes, but its touch is forgotten, so neither
    // this move nor the end reaches the pad.
    harness.touchMove({160, 150});
    harness.touchUp({170, 150});
    harness.touchDown({150, 150}); // the next touch is claimed as usual
    harness.touchUp({150, 150});
    EXPECT_EQ(pad.heard, (Heard{"began", "cancelled", "began", "ended 0"}));
}

TEST_F(TouchRouting, ANonSwallowingClaimerLetsOthersClaimToo) {
    Pad lower, upper;
    makePad(lower, scene, 0, {100, 100});
    // The upper pad claims without swallowing, so the touch goes on to the lower one. Both then
    // own it and each hears the end.
    makePad(upper, scene, 1, {100, 100}, false);
    harness.tap({150, 150});
    EXPECT_EQ(upper.heard, (Heard{"began", "ended 0"}));
    EXPECT_EQ(lower.heard, (Heard{"began", "ended 0"}));
}

TEST_F(TouchRouting, DrawOrderDecidesAcrossTheTreeNotAdditionOrder) {
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    Pad deepInFront, onBack;
    // z orders siblings only. The branches are compared first, 2 against 1, so -5 inside the front
    // branch still beats 100 inside the back one.
    makePad(onBack, back, 100, {0, 0}); // a high z inside the lower branch
    makePad(deepInFront, front, -5, {0, 0});
    harness.tap({10, 10});
    EXPECT_EQ(deepInFront.heard, (Heard{"began", "ended 0"}));
    EXPECT_TRUE(onBack.heard.empty());
}

TEST_F(TouchRouting, ANodeOutsideTheRunningSceneGetsNothing) {
    Pad offstage, onstage;
    Scene* other = Scene::create();
    // The higher z would win if both pads were in one scene; being outside the running one rules
    // it out before order counts.
    makePad(offstage, other, 9, {0, 0});
    makePad(onstage, scene, 0, {0, 0});
    harness.tap({10, 10});
    EXPECT_TRUE(offstage.heard.empty());
    EXPECT_EQ(onstage.heard, (Heard{"began", "ended 0"}));
}

TEST_F(TouchRouting, TheSwitchOffDeliversNothing) {
    Pad pad;
    makePad(pad, scene, 0, {0, 0});
    dispatcher().setEnabled(false);
    harness.tap({10, 10});
    harness.key(KeyCode::Back);
    EXPECT_TRUE(pad.heard.empty());
    dispatcher().setEnabled(true);
    // The earlier tap was dropped, not held back: the pad hears this one only.
    harness.tap({10, 10});
    EXPECT_EQ(pad.heard, (Heard{"began", "ended 0"}));
}

TEST_F(TouchRouting, AHandlerMayRemoveListenersAndNodes) {
    Pad lower, upper;
    makePad(lower, scene, 0, {0, 0});
    makePad(upper, scene, 1, {0, 0});
    // Replaces the handler set by makePad. It removes the very listener being called, so the
    // dispatcher has to survive losing both listeners in the middle of a delivery.
    upper.listener->onTouchEnded = [&](Touch*, Event*) {
        upper.heard.push_back("ended");
        dispatcher().removeEventListener(lower.listener);
        upper.node->removeFromParent(); // destroys the node; its listener goes with it
    };
    harness.tap({10, 10});
    EXPECT_EQ(upper.heard, (Heard{"began", "ended"}));
    harness.step();
    // The lower node is still in the scene and now lies uncovered, so its silence comes from the
    // removed listener alone.
    harness.tap({10, 10});
    EXPECT_TRUE(lower.heard.empty());
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(TouchRouting, TouchesWorkWhileTheDirectorIsPaused) {
    Pad pad;
    makePad(pad, scene, 0, {0, 0});
    Director::getInstance()->pause();
    // A whole frame passes while paused before the tap arrives, so delivery cannot depend on the
    // pause being fresh.
    harness.step();
    harness.tap({10, 10});
    EXPECT_EQ(pad.heard, (Heard{"began", "ended 0"}));
}

TEST_F(TouchRouting, KeyListenersHearPressAndReleaseWithBackAsSix) {
    std::vector<int> pressed, released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode code, Event*) { pressed.push_back(int(code)); };
    keys->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(int(code)); };
    // The node gets no size or position: keys reach a listener through its node being in the
    // scene, not through any box.
    Node* menu = Node::create();
    scene->addChild(menu);
    dispatcher().addEventListenerWithSceneGraphPriority(keys, menu);
    harness.key(KeyCode::Back);
    harness.key(KeyCode::Space);
    EXPECT_EQ(pressed, (std::vector<int>{6, int(KeyCode::Space)}));
    EXPECT_EQ(released, pressed);
    EXPECT_EQ(int(KeyCode::Escape), 6);

    // A fixed-priority listener has no node, so removing the menu silences the first listener and
    // leaves this one hearing keys.
    auto* fixed = EventListenerKeyboard::create();
    int fixedHeard = 0;
    fixed->onKeyReleased = [&](KeyCode, Event*) { ++fixedHeard; };
    dispatcher().addEventListenerWithFixedPriority(fixed, 1);
    menu->removeFromParent();
    harness.key(KeyCode::Back);
    EXPECT_EQ(released.size(), 2u); // its node left the scene
    EXPECT_EQ(fixedHeard, 1);
}
