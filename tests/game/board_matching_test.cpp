// Groups, bursts and falls after a landing, on small boards.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"
#include "engine/base/RefCounted.h"
#include "board/BoardGeometry.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "matching/Combo.h"
#include "storage/KxConfig.h"

namespace {

using boardtest::landAndResolve;

// Each test builds its board through startReady(), lands bubbles by hand with landAndResolve(),
// then steps frames to watch bursts, falls and labels play out. The index and score already change
// inside the landing call; detached bubbles and labels need stepped frames to move on.
class MatchingTest : public ::testing::Test {
protected:
    // Runs before the test body, so the fixtures folder is the resource root and the frames exist
    // by the time startReady() loads a level.
    void SetUp() override { boardtest::useFixtureResources(); }

    BubbleMap* startReady(int level, GameType type = World1) {
        game = boardtest::createGameWithBoard(type, level);
        harness.run(game);
        // 150 frames at 60 a second are 2.5 s, just past the 2.4 s of opening captions. The state
        // is not checked here.
        harness.step(boardtest::kFramesUntilFirstTurn);
        return game->getBubbleMap();
    }

    // Members are destroyed in reverse order, so the harness goes first and the cache clean-up
    // runs last.
    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
};

TEST_F(MatchingTest, AGroupOfThreeBurstsOneAfterAnotherForAHundredEach) {
    BubbleMap* board = startReady(4);
    // The counter sits in the shared config and may already hold a count, so the test compares its
    // growth rather than its value.
    const int destroyed = KxConfig::getConfig()->getDestoryedBubbleCount();
    landAndResolve(board, Pos(1, 3), Normal2);
    EXPECT_EQ(board->getBubbleIndex().size(), 5u) << "a bubble of another colour only sticks";
    EXPECT_EQ(game->getScore(), 0);

    // The four bubbles of the level and the landed 1 make the group of five. The 2 stuck at (1, 3)
    // loses its support and falls, which gives 5 + 1 = 6 detached bubbles and no extra points.
    landAndResolve(board, Pos(1, 0), Normal1);
    EXPECT_EQ(game->getScore(), 800) << "100, 100, 100, 200, 300";
    EXPECT_TRUE(board->getCombo()->_burstThisShot);
    EXPECT_EQ(KxConfig::getConfig()->getDestoryedBubbleCount() - destroyed, 5);
    EXPECT_EQ(board->getBubbleIndex().size(), 0u) << "the group leaves the index at once";
    EXPECT_EQ(board->getDetachedBubbleCount(), 6u) << "five bursts wait their turn, the 2 falls";
    harness.step(2);
    EXPECT_EQ(board->getDetachedBubbleCount(), 5u) << "the first bursts at once";
    harness.step(90);
    EXPECT_EQ(board->getDetachedBubbleCount(), 0u);
    // Both landing cells and two cells of the top row must be free again, or a later shot would
    // stop against bubbles that are gone.
    for (const Pos& cell : {Pos(0, 0), Pos(0, 3), Pos(1, 0), Pos(1, 3)}) {
        EXPECT_NE(board->getCollisionManager()->get(cell), CollisionManager::kOccupied);
    }
}

// Points labels are the board's character-map labels, made in burst order.
std::vector<engine::CharMapLabel*> pointsLabels(BubbleMap* board) {
    std::vector<engine::CharMapLabel*> labels;
    for (engine::Node* child : board->getChildren()) {
        // The board has other children too, such as the launcher bubbles; the cast keeps just the
        // labels.
        if (auto* label = dynamic_cast<engine::CharMapLabel*>(child)) {
            labels.push_back(label);
        }
    }
    return labels;
}

// Up to 100 points a label is drawn small, under the large ones, which grow from nothing.
TEST_F(MatchingTest, AGroupOfFiveShowsThreeSmallLabelsAndTwoLargeOnes) {
    BubbleMap* board = startReady(4);
    landAndResolve(board, Pos(1, 0), Normal1);
    const std::vector<engine::CharMapLabel*> labels = pointsLabels(board);
    ASSERT_EQ(labels.size(), 5u);
    const char* texts[] = {"100", "100", "100", "200", "300"};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        // The first three bursts give 100 and so get small labels; 200 and 300 are above the limit
        // and get large ones, which start at a scale of 0.009.
        const bool small = k < 3;
        EXPECT_EQ(labels[k]->getString(), texts[k]) << k;
        EXPECT_EQ(labels[k]->getLocalZOrder(), small ? 1 : 2) << k;
        EXPECT_FLOAT_EQ(labels[k]->getScale(), small ? 0.9f : 0.009f) << k;
    }
    // The fifth waits 4 x 0.08 s and 0.4 s, then grows to 1.44 in 0.4 s and settles at 1.08 in 0.4 s.
    harness.step(68);
    EXPECT_NEAR(labels[4]->getScale(), 1.44f, 0.02f);
    // The peak comes after 0.32 + 0.4 + 0.4 = 1.12 s, about 67 frames, hence the 68 above. These
    // 24 frames are the 0.4 s of settling.
    harness.step(24);
    EXPECT_NEAR(labels[4]->getScale(), 1.08f, 0.02f);
}

// What a label covers as drawn now, in board points.
engine::Rect drawnArea(const engine::Node* label) {
    // Takes the label's position as its centre and counts its own scale alone, which suits labels
    // that are direct children of the board.
    const engine::Size size = label->getContentSize() * label->getScale();
    const engine::Vec2 at = label->getPosition();
    return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

// The group bursts in the top rows: every label rises under the top bar, and none covers another
// for the whole of its rise.
TEST_F(MatchingTest, PointsLabelsRiseUnderTheTopBarWithoutCoveringEachOther) {
    BubbleMap* board = startReady(4);
    landAndResolve(board, Pos(1, 0), Normal1);
    ASSERT_EQ(pointsLabels(board).size(), 5u);
    for (int frame = 0; frame < 120; ++frame) {
        // The list is fetched anew in every frame, because a label that has finished may have left
        // the board and an old pointer to it could not be used.
        const std::vector<engine::CharMapLabel*> labels = pointsLabels(board);
        for (std::size_t a = 0; a < labels.size(); ++a) {
            const engine::Rect area = drawnArea(labels[a]);
            EXPECT_LE(area.getMaxY(), kBoardTop) << "frame " << frame << ", label " << a;
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                // A label at a tenth of its size or less does not count as covering another, since
                // large labels start almost invisible. The top bar limit above applies to them all
                // the same.
                const bool shown = labels[a]->getScale() > 0.1f && labels[b]->getScale() > 0.1f;
                EXPECT_FALSE(shown && area.intersectsRect(drawnArea(labels[b])))
                    << "frame " << frame << ": labels " << a << " and " << b;
            }
        }
        harness.step();
    }
}

TEST_F(MatchingTest, APairBurstsNothingAndBreaksTheChain) {
    BubbleMap* board = startReady(3);
    // Armed by hand, so that the landing has a chain to break; otherwise a false flag afterwards
    // would prove nothing.
    board->getCombo()->_armed = true;
    // The landed 2 joins the 2 at (1, 1): a pair, one short of a group. All three bubbles of the
    // level stay, and the landed one makes four.
    EXPECT_EQ(landAndResolve(board, Pos(1, 2), Normal2), ProcessLand);
    EXPECT_EQ(board->getBubbleIndex().size(), 4u);
    EXPECT_FALSE(board->getCombo()->_armed);
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(MatchingTest, AChainRunsThroughAFillOfItsColour) {
    // The fill sits between two 1s of the top row, so an empty index shows that the chain passed
    // through it and reached the far side.
    BubbleMap* board = startReady(5);
    landAndResolve(board, Pos(1, 0), Normal1);
    EXPECT_EQ(board->getBubbleIndex().size(), 0u) << "1, fill 1 and 1 burst with the landed 1";
}

TEST_F(MatchingTest, AFillOfAnotherColourStopsTheChain) {
    BubbleMap* board = startReady(6);
    landAndResolve(board, Pos(1, 0), Normal1);
    EXPECT_EQ(board->getBubbleIndex().size(), 3u);
    EXPECT_NE(board->findBubble(0, 2), nullptr);
    // This bubble is a 1 like the group, but it lies behind the fill 2 at (0, 2), so the chain
    // never gets to it.
    EXPECT_NE(board->findBubble(0, 3), nullptr);
    EXPECT_EQ(board->findBubble(0, 0), nullptr);
}

TEST_F(MatchingTest, ABubbleHangingOnlyFromTheGroupFallsWithoutPoints) {
    BubbleMap* board = startReady(3);
    landAndResolve(board, Pos(1, 0), Normal1);
    // Two 1s of the level and the landed one give 3 x 100; the falling 2 adds nothing, and the
    // score is checked again once it has gone.
    EXPECT_EQ(game->getScore(), 300);
    EXPECT_EQ(board->findBubble(1, 1), nullptr) << "the 2 hung only from the group";
    EXPECT_EQ(board->getCollisionManager()->get(1, 1), CollisionManager::kRemoved);
    harness.step(120);
    EXPECT_EQ(board->getDetachedBubbleCount(), 0u) << "the falling bubble left below its fade line";
    EXPECT_EQ(game->getScore(), 300);
}

// A world-2 board with rows still hidden above the ceiling hangs from its top visible row.
TEST_F(MatchingTest, AWorldTwoBoardWithHiddenRowsKeepsWhatHangsFromItsTopVisibleRow) {
    BubbleMap* board = startReady(3, World2);
    ASSERT_GT(board->getMinRowIndex(), 0) << "rows are hidden above the ceiling";
    ASSERT_EQ(board->getMaxRowIndex(), 19);
    // Counted before the landing: one bubble comes in and three leave, the landed one among them,
    // so the index ends two lower.
    const std::size_t before = board->getBubbleIndex().size();
    landAndResolve(board, Pos(19, 2), Normal1);
    EXPECT_EQ(board->getBubbleIndex().size(), before + 1 - 3) << "only the group of three leaves";
    EXPECT_NE(board->findBubble(18, 0), nullptr);
    EXPECT_NE(board->findBubble(board->getMinRowIndex(), 5), nullptr);
}

TEST_F(MatchingTest, ANearbyFillRepaintsWhenNothingBursts) {
    BubbleMap* board = startReady(6);
    // (1, 2) touches 1 at (0, 2)? no: upper neighbours of odd (1, 2) are (0, 2) = fill 2 and (0, 3) = 1.
    const EProcessType result = landAndResolve(board, Pos(1, 2), Normal3);
    // The 3 matches neither neighbour, so no group forms. The fill 2 then paints the 1 at (0, 3)
    // and the landed 3 in its own colour, and the result is ProcessHandled instead of the plain
    // ProcessLand.
    EXPECT_EQ(result, ProcessHandled);
    harness.step(20);
    EXPECT_EQ(board->findBubble(0, 2)->getType(), Normal2);
    EXPECT_EQ(board->findBubble(0, 3)->getType(), Normal2);
    EXPECT_EQ(board->findBubble(1, 2)->getType(), Normal2);
    EXPECT_EQ(board->getState(), Ready);
}

TEST_F(MatchingTest, LeavingDuringTheBurstsGivesEveryBubbleBack) {
    harness.step();
    const int before = engine::RefCounted::liveObjectCount();
    BubbleMap* board = startReady(3);
    landAndResolve(board, Pos(1, 0), Normal1);
    harness.step(3);
    // Without bubbles still detached at this point, the test would not cover leaving in the middle
    // of the bursts.
    ASSERT_GT(board->getDetachedBubbleCount(), 0u);
    // The new scene replaces the play scene, so board and game must not be used from here on.
    harness.run(engine::Scene::create());
    harness.step(3);
    // The one extra object is the empty scene now running; a bubble, label or board still held
    // somewhere would raise the count.
    EXPECT_EQ(engine::RefCounted::liveObjectCount(), before + 1);
}

} // namespace
