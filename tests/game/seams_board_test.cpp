// Moves that overlap on the board's bubbles: the idle wave's nudges, the landing ripple, a trap's
// sink and the world-1 push. Once nothing runs, every bubble is back on its cell.
#include <gtest/gtest.h>

#include "board/ShootManager.h"
#include "game/seams_support.h"

namespace {

using seamstest::SeamsTest;

class OverlappingMovesTest : public SeamsTest {
protected:
    // Starts the level, waits `frame` frames from its first turn (the idle wave runs every 300),
    // fires straight up with a bubble of `type` and waits until the board has settled.
    void shootAtFrame(int level, int frame, BubbleType type) {
        startGame(World1, level);
        harness.step(frame);
        loadLauncher(type);
        fire();
        ASSERT_TRUE(stepUntil([this] { return board()->getState() != Flying; }, 300));
        ASSERT_TRUE(stepUntil([this] { return board()->isBoardAtRest(); }, 300));
    }
};

TEST_F(OverlappingMovesTest, EveryBubbleEndsOnItsCellWhateverMovesOverlappedOnIt) {
    const struct {
        const char* name;
        int level;
        BubbleType shot;
    } cases[] = {
        // A trap in the lowest row of seven: its sink and lean meet the idle wave's nudges.
        {"trap sink", 1, Normal3},
        // A plain shot landing under the same board: its ripple meets the wave's nudges.
        {"landing ripple", 4, Normal3},
    };
    for (const auto& c : cases) {
        for (int frame = 120; frame <= 480; frame += 15) {
            SCOPED_TRACE(::testing::Message() << c.name << ", shot at frame " << frame);
            SetUp();
            shootAtFrame(c.level, frame, c.shot);
            seamstest::SeamsTest::expectSeated("at rest");
            TearDown();
        }
    }
}

TEST_F(OverlappingMovesTest, APushDuringTheWaveAndARippleLeaveTheBoardOneRowDownWithBubblesOnCells) {
    for (int frame = 270; frame <= 330; frame += 6) {
        SCOPED_TRACE(::testing::Message() << "shot at frame " << frame);
        SetUp();
        startGame(World1, 4);
        const float builtY = board()->getBubbleLayer()->getPositionY();
        ShootManager::shareShootManager()->setShotCount(9);
        harness.step(frame);
        loadLauncher(Normal3);
        fire();
        ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }, 300));
        EXPECT_NEAR(board()->getBubbleLayer()->getPositionY(), builtY - 54.559605f, 0.5f);
        expectSeated("after the push");
        TearDown();
    }
}

} // namespace
