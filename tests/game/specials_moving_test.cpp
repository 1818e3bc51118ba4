// World 2's moving pairs: when one comes up, where, and what a shot or an arrow does to it.
#include <set>
#include <vector>

#include "board/BubbleLayer.h"
#include "game/specials_support.h"
#include "toolkit/KxTimer.h"

namespace {

using specialstest::flyingBubble;

class MovingPairTest : public specialstest::SpecialsTest {
protected:
    // The two level-file moving bubbles of the fixture become the board's pair.
    BubbleMap* startWithPair() {
        // Moving bubbles from a level file are not partners by themselves: the board's list starts
        // empty. Writing the two into it is what makes a hit on one act on the other.
        BubbleMap* board = startReady(World1, 16);
        board->getMovingBubbles() = {board->findBubble(2, 5), board->findBubble(2, 9)};
        return board;
    }

    static bool areNeighbours(const Pos& a, const Pos& b) {
        Pos around[6];
        BubbleMap::getAroundPos(around, a.row, a.col);
        for (const Pos& pos : around) {
            if (pos == b) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(MovingPairTest, AShotTouchingOneMovingBubbleLandsInThePartnersCell) {
    BubbleMap* board = startWithPair();
    Bubble* shot = launch(board, Normal1, 360.0f);
    // One second covers the flight, the move to the partner's cell and the growth back to full
    // size that is checked below.
    harness.step(60);
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_EQ(board->findBubble(2, 9), shot);
    EXPECT_EQ(shot->getType(), Normal1);
    EXPECT_EQ(shot->getScale(), 1.0f);
    EXPECT_FALSE(has(board, Pos(2, 5))) << "the touched bubble bursts";
    EXPECT_FALSE(has(board, Pos(2, 4))) << "what hung only on it falls";
    EXPECT_TRUE(board->getMovingBubbles().empty());
    // 100 for the whole shot, although the touched bubble, its partner and the one that fell have
    // all left the board.
    EXPECT_EQ(game->getScore(), 100);
    EXPECT_NE(board->getCollisionManager()->get(2, 5), CollisionManager::kOccupied);
    EXPECT_EQ(board->getCollisionManager()->get(2, 9), CollisionManager::kOccupied);
}

// With the pair list empty, the same shot has no other cell to go to: it stays at (2, 5), and the
// bubble at (2, 9) is left alone.
TEST_F(MovingPairTest, AMovingBubbleWithoutAPartnerBurstsAndTheShotTakesItsCell) {
    BubbleMap* board = startReady(World1, 16);
    ASSERT_TRUE(board->getMovingBubbles().empty());
    Bubble* shot = launch(board, Normal1, 360.0f);
    harness.step(60);
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_EQ(board->findBubble(2, 5), shot);
    EXPECT_FALSE(has(board, Pos(2, 4)));
    EXPECT_EQ(board->findBubble(2, 9)->getType(), Move) << "the other level-file bubble stays";
}

class ArrowIntoPairTest : public MovingPairTest, public ::testing::WithParamInterface<float> {};

TEST_P(ArrowIntoPairTest, AnArrowIntoEitherRemovesBothAndTheNextTurnStartsAtOnce) {
    BubbleMap* board = startWithPair();
    launch(board, Arrow, GetParam());
    // Stops on the first frame without a flying bubble and steps no further, so the Ready check
    // below fails if the turn needs even one more frame.
    for (int frame = 0; frame < 60 && flyingBubble(board) != nullptr; ++frame) {
        harness.step();
    }
    EXPECT_EQ(board->getState(), Ready) << "on the frame of the hit";
    EXPECT_FALSE(has(board, Pos(2, 5)));
    EXPECT_FALSE(has(board, Pos(2, 9)));
    EXPECT_FALSE(has(board, Pos(2, 4)));
    EXPECT_TRUE(board->getMovingBubbles().empty());
    EXPECT_EQ(board->getBubbleIndex().size(), 13u);
}

// Straight up into (2, 5), and into (2, 9).
INSTANTIATE_TEST_SUITE_P(Partners, ArrowIntoPairTest, ::testing::Values(360.0f, 612.0f));

TEST_F(MovingPairTest, APairComesUpAtTheEndOfATurnOnceFortySecondsHavePassed) {
    BubbleMap* board = startReady(World2, 1);
    KxTimer* timer = board->getMovingPairTimer();
    ASSERT_NE(timer, nullptr);
    // Being a child of the board, the timer runs and goes away together with it.
    EXPECT_EQ(timer->getParent(), board);
    EXPECT_TRUE(timer->isTimerRunning());
    const size_t before = board->getBubbleIndex().size();

    board->shooting2ReadyShoot();
    EXPECT_TRUE(board->getMovingBubbles().empty()) << "not before forty seconds";

    // Moves the clock forward by hand in place of 2400 frames at 60 a second. The turn end is
    // called directly too, as it is the moment when the timer is looked at.
    timer->addTime(40.0f);
    board->shooting2ReadyShoot();
    EXPECT_TRUE(harness.logContains("创建位移球....."));
    ASSERT_EQ(board->getMovingBubbles().size(), 2u);
    // A copy, so that the last checks can show the list still holds these same two bubbles.
    const std::vector<Bubble*> pair = board->getMovingBubbles();
    for (Bubble* bubble : pair) {
        EXPECT_EQ(bubble->getType(), Move);
        EXPECT_EQ(board->findBubble(bubble->getPos()), bubble);
        EXPECT_EQ(board->getCollisionManager()->get(bubble->getPos()), CollisionManager::kOccupied);
        // A new moving bubble starts at a fifth of its size and takes its cell at once, before it
        // has grown.
        EXPECT_EQ(bubble->getScale(), 0.2f);
    }
    EXPECT_EQ(board->getBubbleIndex().size(), before + 2);
    // The two must stand in different rows and not touch. That is also why a single row of empty
    // cells is not enough room.
    EXPECT_NE(pair[0]->getPos().row, pair[1]->getPos().row);
    EXPECT_FALSE(areNeighbours(pair[0]->getPos(), pair[1]->getPos()));
    EXPECT_LT(timer->getElapsed(), 1.0f) << "firing restarts the count";
    harness.step(15);
    EXPECT_EQ(pair[0]->getScale(), 1.0f);

    // The time is up again, but the pair is still there, so the turn end has to leave the board as
    // it is.
    timer->addTime(40.0f);
    board->shooting2ReadyShoot();
    EXPECT_EQ(board->getMovingBubbles(), pair) << "no second pair while one is on the board";
    EXPECT_EQ(board->getBubbleIndex().size(), before + 2);
}

// Three empty candidates; five, all in one row.
class NoRoomTest : public MovingPairTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoRoomTest, ABoardWithoutRoomForTwoApartCellsNeverGetsAPair) {
    BubbleMap* board = startReady(World2, GetParam());
    const size_t before = board->getBubbleIndex().size();
    Pos cells[2];
    EXPECT_FALSE(board->getPairEmptyPos(cells));
    board->getMovingPairTimer()->addTime(40.0f);
    board->shooting2ReadyShoot();
    EXPECT_TRUE(board->getMovingBubbles().empty());
    EXPECT_EQ(board->getBubbleIndex().size(), before);
    // The failed attempt sets the clock back as well, so the search waits out another forty
    // seconds and isn't repeated at each turn end.
    EXPECT_LT(board->getMovingPairTimer()->getElapsed(), 1.0f) << "a failed attempt restarts the count too";
}

INSTANTIATE_TEST_SUITE_P(Boards, NoRoomTest, ::testing::Values(2, 3));

} // namespace

namespace {

TEST_F(MovingPairTest, ABombOrARocketReachingOneMovingBubbleTakesThePair) {
    // Each weapon gets its own new board, since the first one uses up the pair.
    for (const bool rocket : {false, true}) {
        SCOPED_TRACE(rocket ? "rocket" : "bomb");
        BubbleMap* board = startWithPair();
        if (rocket) {
            auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
            board->getBubbleManager()->changeBubble(Rocket, current);
            // Fired straight up, the lane spans x from 285 to 435. It takes in (2, 5) at 360 but
            // not (2, 9) at 612.
            harness.touchDown(engine::Vec2{360.0f, 900.0f});
            harness.step();
            harness.touchUp(engine::Vec2{360.0f, 900.0f});
        } else {
            // From (3, 5) the bubble at (2, 5) is one step away. Its partner four columns on lies
            // beyond the bomb's two rings, so it can go only through the pairing.
            land(board, Bomb, Pos(3, 5));
        }
        EXPECT_FALSE(has(board, Pos(2, 5)));
        EXPECT_FALSE(has(board, Pos(2, 9))) << "the partner out of range goes too";
        EXPECT_TRUE(board->getMovingBubbles().empty());
        EXPECT_EQ(board->getState(), Ready);
    }
}

} // namespace
