// Air, liquid and trap bubbles met in flight, the landing ripple and the hexagonal rings, on small
// fixture boards.
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "board/BubbleLayer.h"
#include "game/specials_support.h"
#include "matching/Combo.h"

namespace {

using specialstest::flyingBubble;

using specialstest::BoardCells;
using Cell = std::pair<int, int>;

// Single shots are fired at small fixture boards to check what a flying bubble does to special
// bubbles in its way and what its landing does to the bubbles around it. Most tests take a board
// waiting for its first shot from startReady, launch one bubble straight up, step frames until
// nothing flies, then read the bubble index, score, layer position and log. The ripple tests
// follow positions frame by frame instead, and the ring test compares cell arithmetic with no
// board at all.
class TouchedTest : public specialstest::SpecialsTest {};

struct PopCase {
    int level;
    int coins; // paid when the coin arrives at the counter
};

class PopTest : public specialstest::SpecialsTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(PopTest, AShotPopsTheAirAndCoinBubblesOnItsPathAndLandsBeyondThem) {
    BubbleMap* board = startReady(World1, GetParam().level);
    // Read before the shot: the total lives in the shared config, so only the difference shows
    // what this shot earned.
    const int coins = KxConfig::getConfig()->getCoins();
    Bubble* shot = launch(board, Normal1, 360.0f);
    flyOut(board);
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_FALSE(has(board, Pos(2, 5)));
    EXPECT_FALSE(has(board, Pos(2, 4))) << "what hung only from a popped bubble falls";
    EXPECT_EQ(shot->getPos().row, 1) << "the shot lands beyond both";
    EXPECT_EQ(board->findBubble(shot->getPos()), shot);
    EXPECT_EQ(board->getBubbleIndex().size(), 12u);
    EXPECT_EQ(game->getScore(), 200) << "100 for each pop, nothing for the fall";
    EXPECT_FALSE(board->getCombo()->_armed) << "pops do not feed the combo";
    // The coin is paid on arrival and not at the pop, so the total is read only after 95 more
    // frames. The case with two air bubbles waits as well and must show no change.
    harness.step(95);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + GetParam().coins);
}

// Two air bubbles; a coin, then an air bubble.
INSTANTIATE_TEST_SUITE_P(Paths, PopTest, ::testing::Values(PopCase{13, 0}, PopCase{19, 1}));

struct PopAndDropCase {
    int level; // (2, 4) holds an air, liquid or trap bubble; the plain one at (3, 4) hangs only from it
    BubbleType shot;
};

class PopAndDropTest : public specialstest::SpecialsTest,
                       public ::testing::WithParamInterface<PopAndDropCase> {};

// One check meets (2, 4) and (3, 4) together: the pop of the first drops the second, which must then
// neither stop the shot nor be read at all. The shot flies on and lands under the ceiling row.
TEST_P(PopAndDropTest, AShotFliesOnPastWhatItsPopDropped) {
    BubbleMap* board = startReady(World1, GetParam().level);
    Bubble* shot = launch(board, GetParam().shot, 330.0f);
    // One step below the point within reach of both, whose fit cell is (2, 5).
    shot->setPositionY(board->getBubbleLayer()->getRowColumnPosition(3, 4).y - 10.0f);
    flyOut(board);
    EXPECT_FALSE(has(board, Pos(2, 4)));
    EXPECT_FALSE(has(board, Pos(3, 4))) << "it hung only from the popped bubble";
    EXPECT_EQ(shot->getPos(), Pos(1, 4));
    EXPECT_EQ(board->findBubble(1, 4), shot);
    EXPECT_FALSE(harness.logContains("[KxException]"));
    EXPECT_EQ(board->getState(), Ready);
}

INSTANTIATE_TEST_SUITE_P(Pops, PopAndDropTest,
                         ::testing::Values(PopAndDropCase{20, Normal5}, PopAndDropCase{21, Normal1},
                                           PopAndDropCase{22, Colorful}));

class TrapBreakerTest : public specialstest::SpecialsTest,
                        public ::testing::WithParamInterface<BubbleType> {};

TEST_P(TrapBreakerTest, AColorfulOrMagicShotBurstsATrapAndFliesOn) {
    BubbleMap* board = startReady(World1, 15);
    const float layerY = board->getBubbleLayer()->getPositionY();
    launch(board, GetParam(), 360.0f);
    flyOut(board);
    harness.step(120); // the magic's strikes
    const Bubble* inTrapCell = board->findBubble(2, 5);
    EXPECT_TRUE(inTrapCell == nullptr || inTrapCell->getType() != Trap);
    EXPECT_FALSE(harness.logContains("count : ")) << "no trap move";
    // A trap that swallows a plain shot lowers the layer by 120 points, so an unchanged height
    // confirms that this one burst without its move.
    EXPECT_EQ(board->getBubbleLayer()->getPositionY(), layerY);
    EXPECT_GT(game->getScore(), 100) << "the shot landed and burst beyond the trap";
}

INSTANTIATE_TEST_SUITE_P(Shots, TrapBreakerTest, ::testing::Values(Colorful, Magic));

class LiquidTest : public specialstest::SpecialsTest, public ::testing::WithParamInterface<BubbleType> {};

TEST_P(LiquidTest, TheShotTakesTheLiquidsColourAndMatchesIt) {
    BubbleMap* board = startReady(World1, 14);
    Bubble* shot = launch(board, GetParam(), 360.0f);
    // Stops on the first frame the type changes, while the shot is still in the air, so that the
    // checks below see it before it lands. The cap of 60 frames turns a shot that never changes
    // into a failed check instead of an endless loop.
    for (int frame = 0; frame < 60 && shot->getType() == GetParam(); ++frame) {
        harness.step();
    }
    EXPECT_EQ(shot->getType(), Normal3);
    EXPECT_EQ(shot->getRotation(), 0.0f);
    EXPECT_EQ(shot->getActionByTag(Bubble::kSpinActionTag), nullptr) << "a colourful stops spinning";
    EXPECT_EQ(flyingBubble(board), shot) << "it flies on";
    flyOut(board);
    EXPECT_EQ(cells(board).size(), 10u) << "the blue group of three burst";
    EXPECT_FALSE(has(board, Pos(0, 5)));
    EXPECT_EQ(game->getScore(), 400);
}

INSTANTIATE_TEST_SUITE_P(Liquids, LiquidTest, ::testing::Values(Normal1, Colorful));

class StoppedBombTest : public specialstest::SpecialsTest, public ::testing::WithParamInterface<int> {};

// The bubble at (0, 5) is two steps from the guard's cell and three from any cell below it.
TEST_P(StoppedBombTest, ABombLandsAgainstALiquidOrATrapAndBlowsItUp) {
    BubbleMap* board = startReady(World1, GetParam());
    const float layerY = board->getBubbleLayer()->getPositionY();
    launch(board, Bomb, 360.0f);
    flyOut(board);
    harness.step(40);
    EXPECT_FALSE(has(board, Pos(2, 5))) << "the guard is blown up";
    // This cell tells where the bomb came to rest. A blast of two rings would reach it from (2, 5)
    // but not from a cell in row 3, so its survival means that the bomb did not move into the
    // guard's cell.
    EXPECT_TRUE(has(board, Pos(0, 5))) << "the bomb landed below the guard";
    EXPECT_EQ(board->getBubbleLayer()->getPositionY(), layerY);
    EXPECT_EQ(board->getState(), Ready);
}

INSTANTIATE_TEST_SUITE_P(Guards, StoppedBombTest, ::testing::Values(14, 15));

TEST_F(TouchedTest, ATrapSwallowsAPlainShotAndTheBoardSinksBeforeTheNextShot) {
    BubbleMap* board = startReady(World1, 15);
    const float layerY = board->getBubbleLayer()->getPositionY();
    const size_t before = board->getBubbleIndex().size();
    launch(board, Normal1, 360.0f);
    int frames = 0;
    while (flyingBubble(board) != nullptr && frames < 60) {
        harness.step();
        ++frames;
    }
    EXPECT_FALSE(has(board, Pos(2, 5))) << "the trap bursts";
    EXPECT_EQ(board->getBubbleIndex().size(), before - 1) << "the shot never lands";
    EXPECT_GT(board->getBubbleLayer()->getTrapMoveCount(), before - 1);
    int sinkFrames = 0;
    while (board->getState() != Ready && sinkFrames < 90) {
        EXPECT_GT(board->getBubbleLayer()->getTrapMoveCount(), 0) << "no next shot while a move runs";
        harness.step();
        ++sinkFrames;
    }
    // 0.6 s is 36 frames at 60 a second, and the tolerance of 2.5 frames accepts 34 to 38.
    EXPECT_NEAR(sinkFrames / 60.0f, 0.6f, 2.5f / 60.0f);
    EXPECT_EQ(board->getBubbleLayer()->getTrapMoveCount(), 0);
    EXPECT_TRUE(harness.logContains("动画完毕后,需要恢复位置.."));
    EXPECT_NEAR(board->getBubbleLayer()->getPositionY(), layerY - 120.0f, 1e-3);
    // Layer and bubbles are checked apart: the 120 points stay in the layer, while each bubble,
    // which leaned during the move, must be back on its cell's position inside that layer.
    expectOnCells(board);
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        EXPECT_FALSE(entry.bubble->isBusy());
    }
    EXPECT_FALSE(board->getCombo()->_armed);
}

TEST_F(TouchedTest, EachRingLeansTowardsTheTrapAndTheNearestSinksFurthest) {
    BubbleMap* board = startReady(World1, 15);
    Bubble* near = board->findBubble(2, 4);
    Bubble* far = board->findBubble(2, 0);
    const engine::Vec2 nearStart = near->getPosition();
    const engine::Vec2 farStart = far->getPosition();
    launch(board, Normal1, 360.0f);
    while (flyingBubble(board) != nullptr) {
        harness.step();
    }
    harness.step(17); // the end of the lean
    // 0.6 of the way to the trap divided by the ring, the trap's place taken 60 points lower.
    EXPECT_NEAR(near->getPositionX() - nearStart.x, 0.6f * 63.0f, 1.5f);
    EXPECT_NEAR(near->getPositionY() - nearStart.y, -0.6f * 60.0f, 1.5f);
    // The far bubble is 315 points from the trap and in ring 5, so the division gives 0.6 * 63 =
    // 37.8 points sideways, the same as for the near one. Only the drop tells them apart: 36
    // points for the near bubble, 36 / 5 = 7.2 for the far one.
    EXPECT_NEAR(far->getPositionX() - farStart.x, 0.6f * 315.0f / 5.0f, 1.5f);
    EXPECT_NEAR(far->getPositionY() - farStart.y, -0.6f * 60.0f / 5.0f, 1.5f);
}

struct RippleCase {
    Pos cell;
    float push;
};

TEST_F(TouchedTest, TheLandingRipplePushesAlongTheRowAndNeverMovesABubbleForGood) {
    BubbleMap* board = startReady(World1, 17);
    // The shot lands at (2, 5), and the values fit 12 divided by the ring, times the cosine of the
    // angle between the row and the line to the cell. (1, 4) is in ring 1 at 60 degrees: 12 * 0.5
    // = 6. (1, 3) is in ring 2 at 30 degrees: 6 * 0.866 = 5.196. (0, 5) stands straight above,
    // where the cosine is 0, and (2, 1), in ring 4, is not pushed at all.
    const std::vector<RippleCase> cases = {
        {Pos(2, 4), 12.0f}, {Pos(2, 6), 12.0f}, {Pos(1, 4), 6.0f}, {Pos(1, 5), 6.0f},   {Pos(2, 3), 6.0f},
        {Pos(2, 7), 6.0f},  {Pos(0, 5), 0.0f},  {Pos(0, 4), 3.0f}, {Pos(1, 3), 5.196f}, {Pos(2, 1), 0.0f}};
    std::map<Cell, engine::Vec2> start;
    std::map<Cell, float> furthest;
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        start[{entry.pos.row, entry.pos.col}] = entry.bubble->getPosition();
    }
    Bubble* shot = launch(board, Normal1, 360.0f);
    float shotFurthest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        harness.step();
        // Measured only once the shot has landed, since in flight its distance from the cell has
        // nothing to do with the ripple.
        if (flyingBubble(board) == nullptr) {
            const engine::Vec2 home = board->getBubbleLayer()->getRowColumnPosition(2, 5);
            shotFurthest = std::max(shotFurthest, std::fabs(shot->getPositionX() - home.x));
        }
        for (const auto& [cell, from] : start) {
            // Each starting cell is looked up again on every frame, so the fixture must be one
            // where this shot bursts and drops nothing; a cell that lost its bubble would give a
            // null pointer here.
            const engine::Vec2 now = board->findBubble(Pos(cell.first, cell.second))->getPosition() - from;
            furthest[cell] = std::max(furthest[cell], std::sqrt(now.x * now.x + now.y * now.y));
        }
    }
    ASSERT_EQ(shot->getPos(), Pos(2, 5));
    for (const RippleCase& c : cases) {
        const float moved = furthest[{c.cell.row, c.cell.col}];
        EXPECT_NEAR(moved, c.push, 0.3f) << c.cell.row << "," << c.cell.col;
    }
    EXPECT_NEAR(shotFurthest, 12.0f, 0.3f) << "the landed bubble moves 12 points to the right and back";
    expectOnCells(board);
}

TEST_F(TouchedTest, ARippleAlongAnotherAngleTurnsWithIt) {
    BubbleMap* board = startReady(World1, 17);
    Bubble* landed = place(board, Normal1, Pos(2, 5));
    Bubble* side = board->findBubble(2, 4);
    Bubble* above = board->findBubble(0, 5);
    board->showAroundBallAnimation(landed, 90.0f, Pos(2, 5));
    harness.step(9); // the end of the push out
    // With the push turned by 90 degrees, the neighbour on the row has cosine 0 and keeps its x,
    // while (0, 5), straight above in ring 2, moves 12 / 2 = 6 points up.
    EXPECT_NEAR(side->getPositionX(), board->getBubbleLayer()->getRowColumnPosition(2, 4).x, 0.3f);
    EXPECT_NEAR(above->getPositionY() - board->getBubbleLayer()->getRowColumnPosition(0, 5).y, 6.0f, 0.3f);
    EXPECT_NEAR(landed->getPositionY() - board->getBubbleLayer()->getRowColumnPosition(2, 5).y, 12.0f, 0.3f);
}

// The expected rings come from a search outwards from the centre that uses only the neighbours
// getAroundPos gives, so the two functions are checked against each other. Centres in even and odd
// rows are both needed because neighbouring rows are offset by half a cell.
TEST(HexRingTest, EachRingHoldsTheCellsAtExactlyThatDistance) {
    for (const Pos& centre : {Pos(4, 5), Pos(5, 5), Pos(0, 0), Pos(3, 9)}) {
        std::set<Cell> seen{{centre.row, centre.col}};
        std::vector<Cell> frontier{{centre.row, centre.col}};
        for (int ring = 1; ring <= 7; ++ring) {
            std::set<Cell> next;
            for (const Cell& cell : frontier) {
                Pos around[6];
                BubbleMap::getAroundPos(around, cell.first, cell.second);
                for (const Pos& pos : around) {
                    if (seen.count({pos.row, pos.col}) == 0) {
                        next.insert({pos.row, pos.col});
                    }
                }
            }
            // Ring n has 6 * n cells, so 42 holds the largest one tested, ring 7. For smaller
            // rings only the first 6 * n entries are read.
            Pos out[42];
            BubbleMap::getBubblesPos(out, centre.row, centre.col, ring);
            const std::set<Cell> got = [&] {
                std::set<Cell> cells;
                for (int k = 0; k < 6 * ring; ++k) {
                    cells.insert({out[k].row, out[k].col});
                }
                return cells;
            }();
            EXPECT_EQ(got, next) << "ring " << ring << " around " << centre.row << "," << centre.col;
            // The ring must be marked as seen before the next pass, or neighbours within the same
            // ring would be taken for cells of the next one.
            seen.insert(next.begin(), next.end());
            frontier.assign(next.begin(), next.end());
        }
    }
}

} // namespace
