// Scenarios played as a player plays them: touches on the real screen of a level, frames stepped.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "overlays/FailLayer.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"

namespace {

const engine::Vec2 kAimUp{360.0f, 900.0f};

class PlayedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::useFixtureResources();
        engine::Files::instance().setResourceRoot(std::string(POPCOMB_TEST_FIXTURES) + "/qa");
        KxConfig::getConfig()->setCoins(200);
        testframes::addFrame(INGAMES.saveme_dialog, 492, 260);
        testframes::addFrame(PUB.prog_bar, 216, 24);
        testframes::addFrame(INGAMES.failbg, 560, 460);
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

    template <typename T> int childrenOf(engine::Node* parent) const {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
    int reviveOffers() const {
        int count = 0;
        for (engine::Node* child : board()->getChildren()) {
            count += child->getTag() == BubbleMap::kReviveOfferTag ? 1 : 0;
        }
        return count;
    }
    // Lowers the board until its lowest row sits `frames` sinking steps above the danger line.
    void sinkToTheLine(int frames) {
        BubbleLayer* layer = board()->getBubbleLayer();
        const float lowest = layer->getRowOrigins()[board()->getMaxRowIndex()].y;
        layer->setPositionY(336.5f + 0.048f * frames - 0.01f - lowest);
    }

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

TEST_F(PlayedLevelTest, AShotStillFlyingWhenTheBoardSinksBelowTheLineOffersOneReviveOnly) {
    startReady(World2, 2);
    sinkToTheLine(3);
    fire(kAimUp); // straight up through the empty half, a long flight to the ceiling
    harness.step(10);
    ASSERT_EQ(board()->getState(), Lost);
    harness.step(120); // the shot lands and its turn ends on the lost board
    EXPECT_EQ(board()->getState(), Lost);
    EXPECT_EQ(reviveOffers(), 1);
    harness.step(5 * 60 + 10);
    EXPECT_EQ(reviveOffers(), 0);
    EXPECT_EQ(childrenOf<FailLayer>(game), 1);
}

} // namespace
