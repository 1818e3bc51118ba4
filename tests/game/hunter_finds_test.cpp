// Faults the seam hunter found where two inputs or two running things meet: a second finger outside
// the aim band while a shot is held, a turn that ends during the launcher's recoil, a world-1 board
// never at rest after a combo.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "game/seams_support.h"
#include "matching/Combo.h"

namespace {

using seamstest::SeamsTest;

class HunterFindsTest : public SeamsTest {
protected:
    void touch(engine::TouchPhase phase, int finger, const engine::Vec2& at) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, finger, at);
    }

    bool currentShows() const {
        engine::Node* current = board()->getChildByTag(BubbleMap::kCurrentBubbleTag);
        return current != nullptr && current->isVisible();
    }
};

// A held aim with the aim prop bought by a second finger: the prop's touch lies below the launcher,
// and the preview, unbounded with the prop on, was traced toward it for ever.
TEST_F(HunterFindsTest, ASecondFingerOutsideTheAimBandLeavesTheHeldAimAlone) {
    startGame(World1, 4);
    ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }));
    touch(engine::TouchPhase::Began, 0, seamstest::kAimUp);
    harness.step();
    for (const engine::Vec2& outside :
         {seamstest::kAimProp, seamstest::kPushUpProp, engine::Vec2{700.0f, 250.0f}}) {
        touch(engine::TouchPhase::Began, 1, outside);
        ASSERT_EQ(board()->getAimPoint(), seamstest::kAimUp)
            << "a touch at " << outside.x << ", " << outside.y;
        touch(engine::TouchPhase::Ended, 1, outside);
    }
    harness.step(2);
    EXPECT_TRUE(board()->isAimAssistOn());
    EXPECT_TRUE(board()->isAiming());
    touch(engine::TouchPhase::Ended, 0, seamstest::kAimUp);
    EXPECT_EQ(board()->getState(), Flying) << "the held shot leaves where it was aimed";
}

// A rocket never flies, so its turn ends at once; the launcher's recoil used to keep the reloaded
// bubble hidden a few frames into the new turn (a quick tap fired a bubble the player never saw).
TEST_F(HunterFindsTest, TheTurnAfterARocketShowsTheLauncherBubble) {
    startGame(World1, 4);
    ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }));
    loadLauncher(Rocket);
    fire(engine::Vec2{150.0f, 900.0f});
    for (int frame = 0; frame < 60; ++frame) {
        harness.step();
        if (board()->getState() == Ready) {
            ASSERT_TRUE(currentShows()) << "frame " << frame << " after the rocket";
        }
    }
    EXPECT_EQ(board()->getState(), Ready);
}

// A combo starts the bubble layer's upward glide, which only the world-2 frame update steps: on a
// world-1 board the flag stays on, and the board was never taken to be at rest again.
TEST_F(HunterFindsTest, AWorldOneComboLeavesTheBoardAtRest) {
    startGame(World1, 4);
    ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }));
    board()->getCombo()->_burstThisShot = true;
    board()->shooting2ReadyShoot();
    EXPECT_TRUE(stepUntil([this] { return settledAndReady(); }, 120));
}

} // namespace
