// A board built from a level file: geometry, the index, the launcher, the opening and the tear-down.
#include <gtest/gtest.h>

#include <vector>

#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"
#include "engine/base/RefCounted.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"

namespace {

// Builds boards from level files and checks them from loading, through the opening, to being
// replaced by another scene. start creates the game, makes it the running scene and steps one
// frame; structural tests read the board right there, while tests of the opening step on. The same
// cells appear in the index, the grid and the layer, so the tests compare these views with one
// another. The world decides how the opening runs: a world-2 board may first scroll to its start
// line.
class BoardSetupTest : public ::testing::Test {
protected:
    void SetUp() override { boardtest::useFixtureResources(); }

    BubbleMap* start(GameType type, int level) {
        game = boardtest::createGameWithBoard(type, level);
        harness.run(game);
        // This frame is already spent when a test begins, so the frame counts in the tests come on
        // top of it.
        harness.step();
        return game->getBubbleMap();
    }

    static std::vector<Pos> indexOrder(const BubbleMap* board) {
        std::vector<Pos> cells;
        for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
            cells.push_back(entry.pos);
        }
        return cells;
    }

    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
};

TEST_F(BoardSetupTest, TheLevelFileFillsTheBoard) {
    BubbleMap* board = start(World1, 1);
    EXPECT_EQ(board->getTotalRows(), 26);
    EXPECT_EQ(board->getBubbleIndex().size(), 4u);
    EXPECT_EQ(game->getTotalBubbleCount(), 4);
    EXPECT_EQ(board->getInitialBubbleCount(), 4);
    EXPECT_EQ(board->getBubbleManager()->getLevelColors(), (std::set<int>{1, 2, 3}));
    // Loaded row by row, left to right; visited newest first.
    EXPECT_EQ(indexOrder(board), (std::vector<Pos>{Pos(2, 0), Pos(0, 3), Pos(0, 1), Pos(0, 0)}));
    // A character's place in its row is its column: in 1102 the 2 stands fourth and lands at (0,
    // 3), and the 0 leaves (0, 2) empty.
    EXPECT_EQ(board->findBubble(0, 3)->getType(), Normal2);
    EXPECT_EQ(board->findBubble(Pos(2, 0))->getType(), Normal3);
    EXPECT_EQ(board->findBubble(0, 2), nullptr);
    EXPECT_EQ(board->getCollisionManager()->get(0, 1), CollisionManager::kOccupied);
    EXPECT_EQ(board->getCollisionManager()->get(0, 2), CollisionManager::kFree);
    EXPECT_EQ(board->findBubble(0, 3)->getPos(), Pos(0, 3));
}

TEST_F(BoardSetupTest, ALandingBubbleIsVisitedFirst) {
    BubbleMap* board = start(World1, 1);
    Bubble* landed = board->getBubbleManager()->createBubble(Normal1);
    landed->setPos(Pos(1, 0));
    board->getBubbleLayer()->addChild(landed);
    EXPECT_TRUE(board->addBubbleToIndex(Pos(1, 0), landed));
    // The order follows time of arrival, not position: (1, 0) comes before (2, 0) although it lies
    // in a higher row.
    EXPECT_EQ(indexOrder(board).front(), Pos(1, 0));
    EXPECT_EQ(board->findBubble(1, 0), landed);
}

TEST_F(BoardSetupTest, CellsSitOnTheHoneycomb) {
    BubbleMap* board = start(World1, 1);
    BubbleLayer* layer = board->getBubbleLayer();
    // Twenty-six rows have 25 steps between them plus one full bubble of 63. The step is 63 x sin
    // 60°, about 54.56, because neighbouring rows nest into each other.
    const float height = 25 * 54.559605f + 63.0f;
    EXPECT_FLOAT_EQ(layer->getContentSize().height, height);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 1047.0f - height);
    EXPECT_FLOAT_EQ(layer->getRowColumnPosition(0, 0).x, 45.0f);
    EXPECT_FLOAT_EQ(layer->getRowColumnPosition(0, 0).y, height - 31.5f);
    // Odd rows are shifted right by half a bubble, 45 + 31.5 = 76.5, and so hold ten cells: their
    // last centre is 76.5 + 9 x 63 = 643.5.
    EXPECT_FLOAT_EQ(layer->getRowColumnPosition(1, 0).x, 76.5f);
    EXPECT_NEAR(layer->getRowColumnPosition(1, 0).y, height - 31.5f - 54.559605f, 1e-3);
    EXPECT_FLOAT_EQ(layer->getRowColumnPosition(0, 10).x, 675.0f);
    EXPECT_FLOAT_EQ(layer->getRowColumnPosition(3, 9).x, 643.5f);
    // The bubbles sit where their cells are, and row 0 hangs just under the ceiling.
    EXPECT_FLOAT_EQ(board->findBubble(0, 3)->getPositionX(), 45.0f + 3 * 63.0f);
    // The layer's top edge is at 1047 and the centre of row 0 lies half a bubble lower, 1047 -
    // 31.5 = 1015.5.
    EXPECT_NEAR(layer->getPositionY() + board->findBubble(0, 0)->getPositionY(), 1015.5f, 1e-3);

    // Grown by four rows: every row below the new count has its origin on the same honeycomb.
    layer->updateRow(30);
    // Heights are measured from the layer's bottom, so four more rows lift the old ones too, by 4
    // x 54.56 or about 218 points. Origins kept from before the growth would fail here.
    const float grown = 29 * 54.559605f + 63.0f;
    EXPECT_FLOAT_EQ(layer->getContentSize().height, grown);
    ASSERT_EQ(layer->getRowOrigins().size(), 30u);
    for (int row = 0; row < 30; ++row) {
        const engine::Vec2 cell = layer->getRowColumnPosition(row, 2);
        EXPECT_FLOAT_EQ(cell.x, (row % 2 == 0 ? 45.0f : 76.5f) + 2 * 63.0f) << row;
        EXPECT_NEAR(cell.y, grown - 31.5f - row * 54.559605f, 2e-3) << row;
    }
}

TEST_F(BoardSetupTest, NeighboursComeInTheirFixedOrder) {
    Pos around[6];
    // The order is left, upper left, upper right, right, lower left, lower right. On an even row
    // the upper and lower pairs use columns col - 1 and col, on an odd row col and col + 1.
    // Positions are not clipped, so (2, 0) also yields (2, -1).
    BubbleMap::getAroundPos(around, 2, 0);
    EXPECT_EQ(std::vector<Pos>(around, around + 6),
              (std::vector<Pos>{Pos(2, -1), Pos(1, -1), Pos(1, 0), Pos(2, 1), Pos(3, -1), Pos(3, 0)}));
    BubbleMap::getAroundPos(around, 1, 9);
    EXPECT_EQ(std::vector<Pos>(around, around + 6),
              (std::vector<Pos>{Pos(1, 8), Pos(0, 9), Pos(0, 10), Pos(1, 10), Pos(2, 9), Pos(2, 10)}));

    BubbleMap* board = start(World1, 1);
    Bubble* bubbles[6];
    board->getAroundBubbles(bubbles, Pos(1, 0));
    EXPECT_EQ(bubbles[1], board->findBubble(0, 0));
    EXPECT_EQ(bubbles[2], board->findBubble(0, 1));
    EXPECT_EQ(bubbles[4], board->findBubble(2, 0));
    // Null has two causes here: slot 0 is (1, -1), outside the board, and slot 5 is (2, 1), an
    // empty cell.
    EXPECT_EQ(bubbles[0], nullptr);
    EXPECT_EQ(bubbles[5], nullptr);
}

TEST_F(BoardSetupTest, ValidCellsFollowTheRowLengthWhileTheGridTakesEleven) {
    BubbleMap* board = start(World1, 1);
    const CollisionManager& grid = *board->getCollisionManager();
    struct Case {
        Pos pos;
        bool valid;
        bool inside;
    };
    // The first case is where the two checks part: (1, 10) is no cell of a ten-cell odd row, yet
    // the grid stores eleven columns for every row. The rows end at 25 for both.
    for (const Case& c :
         {Case{Pos(1, 10), false, true}, Case{Pos(0, 10), true, true}, Case{Pos(25, 0), true, true},
          Case{Pos(26, 0), false, false}, Case{Pos(0, -1), false, false}, Case{Pos(-1, 0), false, false},
          Case{Pos(2, 11), false, false}}) {
        EXPECT_EQ(board->isValidPos(c.pos), c.valid) << c.pos.row << "," << c.pos.col;
        EXPECT_EQ(grid.inside(c.pos.row, c.pos.col), c.inside) << c.pos.row << "," << c.pos.col;
    }
}

TEST_F(BoardSetupTest, RowIndexesFollowTheOccupiedRowsAndAreZeroOnAnEmptyBoard) {
    BubbleMap* board = start(World1, 1);
    board->computeMaxRowIndex();
    board->computeMinRowIndex();
    EXPECT_EQ(board->getMaxRowIndex(), 2);
    EXPECT_EQ(board->getMinRowIndex(), 0);

    // The bubbles are copied out first because removing one changes the index that would otherwise
    // still be iterated.
    std::vector<Bubble*> bubbles;
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        bubbles.push_back(entry.bubble);
    }
    for (Bubble* bubble : bubbles) {
        // The grid is cleared through the bubble's own position, so giving the bubble back has to
        // come last.
        board->getCollisionManager()->remove(bubble->getPos());
        board->removeFromBubbles(bubble);
        board->getBubbleManager()->freeBubble(bubble);
    }
    // A planted 7 shows that the zeros below are computed and not just left over.
    board->setMaxRowIndex(7);
    board->setMinRowIndex(7);
    board->computeMaxRowIndex();
    board->computeMinRowIndex();
    EXPECT_EQ(board->getMaxRowIndex(), 0);
    EXPECT_EQ(board->getMinRowIndex(), 0);
}

TEST_F(BoardSetupTest, TheLauncherHoldsTwoBubblesOfTheLevelsColours) {
    BubbleMap* board = start(World1, 2);
    auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
    auto* next = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kNextBubbleTag));
    ASSERT_NE(current, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(current->getPosition().x, 360.0f);
    EXPECT_EQ(current->getPosition().y, 200.0f);
    EXPECT_EQ(next->getPosition().x, 360.0f);
    EXPECT_EQ(next->getPosition().y, 70.0f);
    for (Bubble* bubble : {current, next}) {
        // The fixture level uses only colours 2 and 5; which of them each bubble gets is left
        // open.
        EXPECT_TRUE(bubble->getType() == Normal2 || bubble->getType() == Normal5) << bubble->getType();
    }
    ASSERT_NE(board->getLauncher(), nullptr);
    EXPECT_EQ(board->getLauncher()->getPosition().y, 70.0f);
    EXPECT_EQ(board->getLauncher()->getFrames().size(), 4u);
    EXPECT_NE(board->getDeadLine(), nullptr);
    EXPECT_NE(board->getRoute(), nullptr);
}

TEST_F(BoardSetupTest, AWorldOneBoardWaitsForTheCaptions) {
    BubbleMap* board = start(World1, 1);
    // Checked shortly before the turn as well as after it, so an opening that ends too early fails
    // too.
    harness.step(130);
    EXPECT_EQ(board->getState(), Building);
    harness.step(boardtest::kFramesUntilFirstTurn - 130);
    EXPECT_EQ(board->getState(), Ready);
    // The layer is still where it was built, since this opening does not scroll it.
    EXPECT_EQ(board->getBubbleLayer()->getPositionY(),
              1047.0f - board->getBubbleLayer()->getContentSize().height);
}

TEST_F(BoardSetupTest, AWorldTwoBoardRisesToItsStartLine) {
    BubbleMap* board = start(World2, 1);
    BubbleLayer* layer = board->getBubbleLayer();
    const float startY = layer->getPositionY();
    const float lowestY = layer->getRowOrigins()[15].y;
    // The distance from the lowest row to the start line at 755. It has to be positive, or there
    // would be no scrolling to test.
    const float rise = 755.0f - (startY + lowestY);
    ASSERT_GT(rise, 0.0f);
    // 500 points per second, then the first turn starts at once, captions or not.
    const int scrollFrames = static_cast<int>(rise / 500.0f * 60.0f) + 2;
    harness.step(scrollFrames);
    // At 500 points per second a frame moves about 8.3 points, so a tolerance of 2 rejects a layer
    // that is still one frame short.
    EXPECT_NEAR(layer->getPositionY() + lowestY, 755.0f, 2.0f);
    EXPECT_EQ(board->getState(), Ready);
}

TEST_F(BoardSetupTest, AWorldTwoBoardAboveItsStartLineDoesNotScroll) {
    BubbleMap* board = start(World2, 2);
    const float startY = board->getBubbleLayer()->getPositionY();
    harness.step(60);
    EXPECT_EQ(board->getBubbleLayer()->getPositionY(), startY);
    // Without a scroll the board waits as long as a world-1 board does, so it is still building
    // after a second.
    EXPECT_EQ(board->getState(), Building);
    harness.step(boardtest::kFramesUntilFirstTurn - 60);
    EXPECT_EQ(board->getState(), Ready);
}

TEST_F(BoardSetupTest, AnUnplayableLevelGoesBackToTheMainMenu) {
    game = boardtest::createGameWithBoard(World1, 99);
    // The game and its board exist even though the level cannot be read; the scene only gives way
    // once it runs.
    EXPECT_FALSE(game->getBubbleMap()->isPlayable());
    harness.run(game);
    harness.step(3);
    // Only the addresses are compared: the replaced game may already be destroyed, so it must not
    // be dereferenced here.
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), game);
    EXPECT_TRUE(harness.logContains("level file levels/world1/level_99.xml: missing or unreadable"));
}

TEST_F(BoardSetupTest, ReplacingTheSceneDuringTheOpeningGivesEveryBubbleBack) {
    harness.step();
    // Taken before the level is built, so that bubbles, layer and game all have to be released for
    // the final count to match.
    const int before = engine::RefCounted::liveObjectCount();
    start(World2, 1);
    harness.step(30);
    harness.run(engine::Scene::create());
    // A few frames let the scene change take effect and the old scene go before the objects are
    // counted.
    harness.step(3);
    EXPECT_TRUE(harness.logContains("mBubbles.size : 168"));
    EXPECT_EQ(engine::RefCounted::liveObjectCount(), before + 1) << "only the new scene is left";
}

} // namespace
