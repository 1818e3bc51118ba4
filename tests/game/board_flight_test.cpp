// Flights from the launcher to a landing, and the board's frame update, on small fixture boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"
#include "board/DeadLine.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioService.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "matching/Combo.h"
#include "overlays/WinLayer.h"
#include "storage/KxConfig.h"

namespace {

using boardtest::effectsPlayed;
using boardtest::flyingBubble;
using boardtest::launchBubble;

// Each test plays its own headless game: startReady runs a fixture level up to the first turn,
// then the test fires by touch or through launchBubble, hands a landing straight to preProcss, or
// moves the layer, and checks what the board did. Sound is switched on in SetUp because several
// tests count played effects; they clear the history just before the action they measure.
class BoardFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::useFixtureResources();
        KxConfig::getConfig()->setSound(true);
    }
    // One test installs a sink that writes to a local vector. Replacing it here, even after a
    // failed assertion, keeps lines logged while the harness is destroyed away from that dead
    // vector.
    void TearDown() override { engine::setLogSink({}); }

    // Call this before anything else in a test: game is null until it returns. The level picks the
    // fixture board, so the cells and counts a test expects hold for that level alone.
    BubbleMap* startReady(GameType type, int level) {
        game = boardtest::runUntilFirstTurn(harness, type, level);
        return game->getBubbleMap();
    }

    // Members are destroyed in reverse order, so being declared before the harness makes this one
    // go after it.
    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
};

TEST_F(BoardFlightTest, AShotBouncesOffTheRightWallAndSticksWhereItTouches) {
    BubbleMap* board = startReady(World1, 8);
    engine::AudioService::instance().clearHistory();
    Bubble* flying = launchBubble(board, Normal3, kLauncherPos.x, 1060.0f, 1060.0f);
    float maxX = 0.0f;
    int bounces = 0;
    float vx = flying->getVelocityX();
    for (int frame = 0; frame < 120 && flyingBubble(board) != nullptr; ++frame) {
        harness.step();
        maxX = std::max(maxX, flying->getPositionX());
        // A bounce is a change of sign in the horizontal velocity. vx is updated only on a change,
        // so each bounce counts once however many frames follow it.
        if ((flying->getVelocityX() < 0.0f) != (vx < 0.0f)) {
            ++bounces;
            vx = flying->getVelocityX();
        }
    }
    ASSERT_EQ(flyingBubble(board), nullptr) << "the shot has landed";
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_LE(maxX, 675.0f);
    EXPECT_GE(bounces, 1);
    EXPECT_EQ(effectsPlayed(kSoundHitWall), bounces);
    EXPECT_EQ(flying->getTag(), BubbleMap::kLandedBubbleTag);
    const Pos cell = flying->getPos();
    EXPECT_EQ(board->findBubble(cell), flying);
    EXPECT_EQ(board->getCollisionManager()->get(cell), CollisionManager::kOccupied);
    // The cell's grid position, which the bubble must return to exactly: the ripple may leave no
    // rounding drift behind.
    const engine::Vec2 snap = board->getBubbleLayer()->getRowColumnPosition(cell.row, cell.col);
    harness.step(20); // the landing ripple pushes the bubble out and back
    EXPECT_EQ(flying->getPosition().x, snap.x);
    EXPECT_EQ(flying->getPosition().y, snap.y);
    EXPECT_EQ(board->getBubbleIndex().begin()->bubble, flying) << "the landed bubble is the newest entry";
    EXPECT_GE(effectsPlayed(kSoundStick), 1);
}

TEST_F(BoardFlightTest, AShotStraightUpIntoAnEmptyColumnLandsAtTheCeiling) {
    BubbleMap* board = startReady(World1, 8);
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    harness.step();
    // The release itself launches the shot, so the flying bubble is there before another frame is
    // stepped. By the column formula 45 + 63 * column, x = 360 is the centre of column 5, hence
    // the landing at (0, 5).
    harness.touchUp(engine::Vec2{360.0f, 900.0f});
    Bubble* flying = flyingBubble(board);
    ASSERT_NE(flying, nullptr);
    harness.step(60);
    EXPECT_EQ(flyingBubble(board), nullptr);
    EXPECT_EQ(board->findBubble(0, 5), flying);
    EXPECT_EQ(board->getBubbleIndex().size(), 9u);
    EXPECT_EQ(board->getState(), Ready);
}

TEST_F(BoardFlightTest, AShotCompletingAGroupBurstsItAndClearingTheBoardWins) {
    BubbleMap* board = startReady(World1, 7);
    engine::AudioService::instance().clearHistory();
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    harness.step();
    harness.touchUp(engine::Vec2{360.0f, 900.0f});
    for (int frame = 0; frame < 60 && board->getState() != Won; ++frame) {
        harness.step();
    }
    EXPECT_EQ(game->getScore(), 300);
    EXPECT_TRUE(board->getBubbleIndex().empty());
    ASSERT_EQ(board->getState(), Won);
    EXPECT_EQ(effectsPlayed(kSoundWin), 1) << "at once";
    // Searches the game's children anew on each call, because the dialog is added later; null
    // means it is not there yet.
    const auto winDialog = [this]() -> engine::Node* {
        for (engine::Node* child : game->getChildren()) {
            if (dynamic_cast<WinLayer*>(child) != nullptr) {
                return child;
            }
        }
        return nullptr;
    };
    // At 60 frames a second 1.2 s is 72 frames, so 70 steps stop just short of the dialog and the
    // 3 below pass it.
    harness.step(70);
    EXPECT_EQ(winDialog(), nullptr) << "the dialog waits 1.2 s";
    EXPECT_EQ(effectsPlayed(kSoundDestroyBubble), 3) << "one burst sound per member, staggered";
    harness.step(3);
    ASSERT_NE(winDialog(), nullptr);
    EXPECT_EQ(winDialog()->getLocalZOrder(), 3);
}

TEST_F(BoardFlightTest, ConsecutiveBurstingShotsPayCombosUntilAMiss) {
    BubbleMap* board = startReady(World1, 9);
    struct Shot {
        BubbleType type;
        int column;
        int gain;
    };
    // Straight up into the gaps of row 0: three groups of three, then a lone bubble.
    for (const Shot& shot : {Shot{Normal1, 2, 300}, Shot{Normal2, 5, 300 + 100}, Shot{Normal3, 8, 300 + 200},
                             Shot{Normal5, 2, 0}}) {
        const int before = game->getScore();
        // Columns 2, 5 and 8 give x = 171, 360 and 549. With no sideways speed the shot stays in
        // its column, and 40 frames are enough for it to land and the turn to return to Ready
        // before the next launch.
        launchBubble(board, shot.type, 45.0f + 63.0f * shot.column, 0.0f, kShotSpeed);
        harness.step(40);
        ASSERT_EQ(board->getState(), Ready) << shot.column;
        EXPECT_EQ(game->getScore() - before, shot.gain) << shot.column;
    }
    EXPECT_EQ(board->getMaxCombo(), 3);
    EXPECT_FALSE(board->getCombo()->_armed) << "the miss broke the chain";
}

TEST_F(BoardFlightTest, ALandingOnAnOccupiedCellTakesTheFreeNeighbourTowardTheLauncher) {
    BubbleMap* board = startReady(World1, 8);
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    Bubble* flying = launchBubble(board, Normal3, kLauncherPos.x, 0.0f, 0.0f);
    // With no speed and no frame update the bubble cannot fly or land by itself, so the call to
    // preProcss is its one landing. The cell is passed by reference and comes back as the one
    // really taken.
    flying->unscheduleUpdate();
    Pos cell(2, 0);
    board->preProcss(flying, cell);
    EXPECT_EQ(cell, Pos(3, 0)) << "below (2, 0), nearest to the launcher";
    EXPECT_EQ(board->findBubble(3, 0), flying);
    EXPECT_EQ(board->findBubble(2, 0)->getType(), Normal1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("[KxException] : ") == 0; }));
    EXPECT_EQ(board->getState(), Ready);
}

TEST_F(BoardFlightTest, ALandingBesideAVisibleKeyWinsBeforeAnyMatching) {
    BubbleMap* board = startReady(World2, 2);
    ASSERT_EQ(board->findBubble(1, 0)->getType(), Key);
    Bubble* flying = launchBubble(board, Normal2, kLauncherPos.x, 0.0f, 0.0f);
    flying->unscheduleUpdate();
    Pos cell(2, 1); // beside the key, and completing 2s at (1, 1) and (0, 1)
    // Cleared after the launch, so the count below covers the landing alone: the win must come
    // before the stick sound as well as before the matching.
    engine::AudioService::instance().clearHistory();
    board->preProcss(flying, cell);
    EXPECT_EQ(board->getState(), Won);
    EXPECT_FALSE(board->getCombo()->_burstThisShot) << "no group was matched";
    EXPECT_EQ(effectsPlayed(kSoundStick), 0);
}

TEST_F(BoardFlightTest, AWorldTwoShotIntoRowsHiddenAboveTheCeilingIsDiscarded) {
    BubbleMap* board = startReady(World2, 1);
    ASSERT_GT(board->getMinRowIndex(), 0) << "the upper rows are hidden above the ceiling";
    // A gap up the launcher's column, through the visible rows into the hidden ones.
    BubbleManager* manager = board->getBubbleManager();
    const size_t before = board->getBubbleIndex().size();
    for (int row = 0; row <= board->getMaxRowIndex(); ++row) {
        for (int col = 4; col <= 6; ++col) {
            if (Bubble* bubble = board->findBubble(row, col)) {
                // A bubble is known to both the index and the collision grid. It leaves both
                // before it is freed, so neither keeps a cell filled that the shot should pass
                // through.
                board->removeFromBubbles(bubble);
                board->getCollisionManager()->remove(Pos(row, col));
                manager->freeBubble(bubble);
            }
        }
    }
    const size_t removed = before - board->getBubbleIndex().size();
    Bubble* flying = launchBubble(board, Normal1, kLauncherPos.x, 0.0f, 1500.0f);
    bool aboveLine = false;
    for (int frame = 0; frame < 60 && flyingBubble(board) != nullptr; ++frame) {
        // Bubble positions are relative to the layer, so the layer's y is added to get the screen
        // height, and the radius is taken off for the bottom edge. This is read before the step,
        // which may give the bubble back; after the loop it holds the last position the shot still
        // flew from.
        aboveLine =
            flying->getPositionY() + board->getBubbleLayer()->getPositionY() - kBubbleRadius >= kBoardTop;
        harness.step();
    }
    EXPECT_FALSE(aboveLine) << "given back on the frame its bottom edge reached the line";
    EXPECT_EQ(flyingBubble(board), nullptr);
    EXPECT_EQ(board->getBubbleIndex().size(), before - removed) << "nothing landed";
    EXPECT_EQ(board->getState(), Ready);
}

// The layer position that puts a row whose origin is `origin` exactly at screen y `target`.
float layerYPuttingRowAt(float origin, float target) {
    // The rounded difference added back to origin can miss target by a hair, which would put a row
    // on the wrong side of a band edge. The first loop raises y one float at a time until the sum
    // is no longer below target, the second lowers it until the sum is no longer above. The caller
    // asserts that the sum is exact.
    float y = target - origin;
    while (origin + y < target) {
        y = std::nextafter(y, std::numeric_limits<float>::infinity());
    }
    while (origin + y > target) {
        y = std::nextafter(y, -std::numeric_limits<float>::infinity());
    }
    return y;
}

TEST_F(BoardFlightTest, AWorldTwoBoardSinksByTheHeightOfItsLowestRow) {
    BubbleMap* board = startReady(World2, 2);
    BubbleLayer* layer = board->getBubbleLayer();
    const float lowestOrigin = layer->getRowOrigins()[1].y;
    struct Case {
        float lowestY;
        double sink;
        bool risk;
    };
    // The bands' edges: at 405 the board is in danger, at 647 it is far again.
    for (const Case& c : {Case{700.0f, 1.6, false}, Case{500.0f, 0.16, false}, Case{350.0f, 0.048, true},
                          Case{405.0f, 0.048, true}, Case{405.01f, 0.16, false}, Case{646.9f, 0.16, false},
                          Case{647.0f, 1.6, false}, Case{700.0f, 1.6, false}}) {
        // Placing the layer afresh keeps one case's sink out of the next. The height before the
        // move chooses the band: from 405.01 the row sinks 0.16 to 404.85, yet the board is not at
        // risk in that frame.
        layer->setPositionY(layerYPuttingRowAt(lowestOrigin, c.lowestY));
        ASSERT_EQ(lowestOrigin + layer->getPositionY(), c.lowestY);
        const float before = layer->getPositionY();
        harness.step();
        EXPECT_NEAR(before - layer->getPositionY(), c.sink, 1e-3) << c.lowestY;
        EXPECT_EQ(board->getDeadLine()->isRisk(), c.risk) << c.lowestY;
    }
    // The last case left the board out of danger, so the step at 350 enters it anew and starts the
    // loop. Five more frames at 0.048 each keep the row near 349.7, still in danger, and must not
    // start it again.
    engine::AudioService::instance().clearHistory();
    layer->setPositionY(350.0f - lowestOrigin);
    harness.step();
    EXPECT_EQ(effectsPlayed(kSoundWillDied), 1) << "the warning loop starts once";
    harness.step(5);
    EXPECT_EQ(effectsPlayed(kSoundWillDied), 1);

    layer->setPositionY(336.0f - lowestOrigin);
    harness.step();
    EXPECT_EQ(board->getState(), Lost);
}

} // namespace
