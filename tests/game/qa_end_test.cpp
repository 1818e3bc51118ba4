// Endings reached by play on the real dialogs: a fresh database, the level fixtures of the qa folder.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "engine/platform/Files.h"
#include "game/endlevel_support.h"

namespace {

class PlayedEndingTest : public endleveltest::EndLevelTest {
protected:
    void SetUp() override {
        EndLevelTest::SetUp();
        engine::Files::instance().setResourceRoot(std::string(POPCOMB_TEST_FIXTURES) + "/qa");
    }
    // Lowers the board until its lowest row sits `frames` sinking steps above the danger line.
    void sinkToTheLine(int frames) {
        BubbleLayer* layer = board()->getBubbleLayer();
        const float lowest = layer->getRowOrigins()[board()->getMaxRowIndex()].y;
        layer->setPositionY(336.5f + 0.048f * frames - 0.01f - lowest);
    }
    void fireStraightUp() {
        harness.touchDown(engine::Vec2{360.0f, 900.0f});
        harness.step();
        harness.touchUp(engine::Vec2{360.0f, 900.0f});
    }
};

TEST_F(PlayedEndingTest, AShotThatReachesTheKeyAfterTheBoardSankWinsWithoutAFailDialog) {
    startGame(World2, 3);
    sinkToTheLine(3);
    fireStraightUp();
    harness.step(4);
    ASSERT_EQ(board()->getState(), Lost) << "the board sank while the shot flew";
    harness.step(10 * 60);
    EXPECT_EQ(board()->getState(), Won);
    EXPECT_NE(winLayer(), nullptr);
    EXPECT_EQ(failLayer(), nullptr);
    EXPECT_EQ(board()->getChildByTag(BubbleMap::kReviveOfferTag), nullptr);
}

} // namespace
