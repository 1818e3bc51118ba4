// The end of a level reached by play: the frame update finds the loss, a shot reaches the key.
#include <gtest/gtest.h>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "game/endlevel_support.h"
#include "overlays/WinLayer.h"
#include "storage/KxConfig.h"

namespace {

using endleveltest::EndLevelTest;
using endleveltest::LevelRow;

// Screen point tapped to accept the revive offer, which brings a lost board back to Ready.
const engine::Vec2 kOffer{360.0f, 740.0f};

class PlayedEndTest : public EndLevelTest {
protected:
    int offersShown() const {
        int count = 0;
        for (engine::Node* child : board()->getChildren()) {
            count += child->getTag() == BubbleMap::kReviveOfferTag ? 1 : 0;
        }
        return count;
    }
    // Counted shots, each push run to its end, until the board is lost or has been pushed `limit` times.
    void pushUntilLost(int limit) {
        ShootManager* shots = ShootManager::shareShootManager();
        while (board()->getState() != Lost && shots->getPushCount() < limit) {
            // A shot that starts a push is followed by 40 frames, so the push has ended before the
            // state is read again; any other shot gets a single frame. The frames also let the
            // board's own update find the loss.
            shots->increase();
            harness.step(board()->getState() == Pushing ? 40 : 1);
        }
    }
};

TEST_F(PlayedEndTest, ThePushThatSinksTheBoardOffersOneRevive) {
    startGame(World1, 5);
    clearSounds();
    pushUntilLost(1);
    EXPECT_EQ(board()->getState(), Lost);
    EXPECT_EQ(offersShown(), 1);
    EXPECT_EQ(soundsPlayed(kSoundGameFail), 1);
    // At 60 frames a second the offer's five seconds take 300 frames; five more let the fail
    // dialog take its place.
    harness.step(5 * 60 + 5);
    EXPECT_EQ(offersShown(), 0);
    EXPECT_NE(failLayer(), nullptr);
}

TEST_F(PlayedEndTest, ARevivedBoardPushedFiveTimesLivesOn) {
    startGame(World1, 6);
    const float builtY = board()->getBubbleLayer()->getPositionY();
    pushUntilLost(9);
    ASSERT_EQ(board()->getState(), Lost);
    // The limit of nine leaves room for more pushes, so a count of five shows that the fifth push
    // itself lost the board.
    ASSERT_EQ(ShootManager::shareShootManager()->getPushCount(), 5);
    harness.tap(kOffer);
    harness.step(40);
    EXPECT_EQ(board()->getState(), Ready);
    EXPECT_EQ(failLayer(), nullptr);
    EXPECT_NEAR(board()->getBubbleLayer()->getPositionY(), builtY, 1e-3);
    // 9 * 11 - 4 * 1 is 95 bubbles, which the index must hold once the layer is back at its built
    // height.
    EXPECT_EQ(board()->getBubbleIndex().size(), 9u * 11 - 4u * 1);
}

TEST_F(PlayedEndTest, AFingerHeldThroughTheLossFiresNothing) {
    startGame(World1, 4);
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    harness.step();
    // The loss has to interrupt a running aim. Without one, the release would fire nothing anyway
    // and the checks would prove nothing.
    ASSERT_TRUE(board()->isAiming());
    board()->gameFail();
    harness.touchUp(engine::Vec2{360.0f, 900.0f});
    harness.step(60);
    EXPECT_EQ(board()->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag), nullptr);
    EXPECT_FALSE(board()->isAiming());
    EXPECT_EQ(board()->getState(), Lost);
    EXPECT_EQ(offersShown(), 1);
}

TEST_F(PlayedEndTest, AShotIntoTheKeyWinsTheLevel) {
    startGame(World1, 7);
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    harness.step();
    harness.touchUp(engine::Vec2{360.0f, 900.0f});
    for (int frame = 0; frame < 200 && winLayer() == nullptr; ++frame) {
        harness.step();
    }
    ASSERT_NE(winLayer(), nullptr);
    EXPECT_TRUE(harness.logContains("game win........"));
    EXPECT_EQ(winLayer()->getBonus(), 200) << "a first-shot key win counts as one shot";
    // The packaged database holds only level 1 of this world, so winning level 7 adds level 2, the
    // one after the highest unlocked, and not level 8.
    EXPECT_EQ(levelRows(World1).back(), (LevelRow{2, 0, 0}));
}

} // namespace
