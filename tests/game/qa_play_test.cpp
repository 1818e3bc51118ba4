// Scenarios played as a player plays them: touches on the real screen of a level, frames stepped.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "storage/KxConfig.h"

namespace {

const engine::Vec2 kAimUp{360.0f, 900.0f};

class PlayedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::useFixtureResources();
        engine::Files::instance().setResourceRoot(std::string(POPCOMB_TEST_FIXTURES) + "/qa");
        KxConfig::getConfig()->setCoins(200);
    }

    BubbleMap* startReady(GameType type, int level) {
        game = boardtest::createGameWithBoard(type, level);
        harness.run(game);
        harness.step(boardtest::kFramesUntilFirstTurn);
        EXPECT_EQ(board()->getState(), Ready);
        return board();
    }
    BubbleMap* board() const { return game->getBubbleMap(); }
    Bubble* launcherBubble(int tag) const { return static_cast<Bubble*>(board()->getChildByTag(tag)); }

    // Touch, hold one frame, lift: the shot leaves as the finger lifts.
    void fire(const engine::Vec2& at) {
        harness.touchDown(at);
        harness.step();
        harness.touchUp(at);
    }

    Game* game = nullptr;
    engine::testing::HeadlessHarness harness;
};

TEST_F(PlayedLevelTest, SwappingRightAfterAShotLeavesBothLauncherBubblesInSight) {
    startReady(World1, 2);
    fire(kAimUp);
    harness.step();
    board()->exchangeBubble(); // what the exchange buttons over the launcher do
    harness.step(60);
    ASSERT_NE(launcherBubble(BubbleMap::kCurrentBubbleTag), nullptr);
    ASSERT_NE(launcherBubble(BubbleMap::kNextBubbleTag), nullptr);
    EXPECT_TRUE(launcherBubble(BubbleMap::kCurrentBubbleTag)->isVisible());
    EXPECT_TRUE(launcherBubble(BubbleMap::kNextBubbleTag)->isVisible());
}

} // namespace
