// Endings that meet a running thing: a loss and a shot reaching the key, a revive bought while the
// move that lost the level still runs, a magic shot at the loss, a prop after the end.
#include <gtest/gtest.h>

#include "app/Constants.h"
#include "board/ShootManager.h"
#include "engine/director/Director.h"
#include "game/seams_support.h"
#include "overlays/FailLayer.h"
#include "overlays/WinLayer.h"

namespace {

using seamstest::BoardPicture;
using seamstest::SeamsTest;

class EndingSeamsTest : public SeamsTest {
protected:
    // The board sunk to the line, the level lost, the revive bought and its turn ended.
    void loseOnceAndRevive() {
        sinkToTheLine(1);
        ASSERT_TRUE(stepUntil([this] { return board()->getState() == Lost; }, 10));
        harness.tap(seamstest::kReviveOffer);
        ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }, 120));
    }

    // World 2, level 3: a magic shot leaves and the board sinks to the line in the next frame, so
    // the level is lost while the magic's turn still runs.
    void loseWhileAMagicShotFlies() {
        startGame(World2, 3);
        loadLauncher(Magic);
        fire();
        sinkToTheLine(1);
        harness.step(2);
        ASSERT_EQ(board()->getState(), Lost);
    }

    // World 2, level 2: the key above a gap, lost once and revived, then `framesToLoss` sinking
    // steps above the second loss when a shot leaves straight up the gap toward the key.
    void shootAtTheKeyBeforeTheSecondLoss(int framesToLoss) {
        startGame(World2, 2);
        ASSERT_NO_FATAL_FAILURE(loseOnceAndRevive());
        ASSERT_TRUE(board()->isRevived());
        sinkToTheLine(framesToLoss);
        clearSounds();
        harness.clearLog();
        fire();
        harness.step(5 * 60);
    }

    int linesSaying(const std::string& text) const {
        int count = 0;
        for (const std::string& line : harness.log()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(EndingSeamsTest, ALossAndAKeyReachedAroundTheSameFrameEndTheLevelOneWay) {
    int lost = 0;
    int won = 0;
    for (int framesToLoss = 0; framesToLoss <= 24; framesToLoss += 2) {
        SCOPED_TRACE(::testing::Message() << "loss " << framesToLoss << " frames after the shot");
        SetUp();
        shootAtTheKeyBeforeTheSecondLoss(framesToLoss);
        const bool endedWon = board()->getState() == Won;
        ASSERT_TRUE(endedWon || board()->getState() == Lost);
        EXPECT_EQ(winLayer() != nullptr, endedWon);
        EXPECT_EQ(failLayer() != nullptr, !endedWon);
        EXPECT_EQ(linesSaying("game win"), endedWon ? 1 : 0);
        EXPECT_EQ(linesSaying("插入新的关卡"), endedWon ? 1 : 0);
        EXPECT_EQ(submissions.size(), endedWon ? 1u : 0u);
        EXPECT_EQ(levelRows(World2).size(), endedWon ? 2u : 1u) << "a lost level unlocks nothing";
        EXPECT_EQ(soundsPlayed(kSoundWin), endedWon ? 1 : 0);
        (endedWon ? won : lost) += 1;
        TearDown();
        submissions.clear();
    }
    // Both orders were met: the loss first (it holds), and the key first.
    EXPECT_GT(lost, 0);
    EXPECT_GT(won, 0);
}

// The revive waits for the shot's turn to end; the key reached first, or the level left through
// the pause dialog first, and it never runs.
TEST_F(EndingSeamsTest, ARevivePaidForWhileTheLosingShotFliesCostsNothingWhenItNeverRuns) {
    int boughtInFlight = 0;
    for (int framesToLoss = 0; framesToLoss <= 24; framesToLoss += 2) {
        for (const bool leave : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "loss " << framesToLoss << " frames after the shot"
                                              << (leave ? ", level left" : ", key reached"));
            SetUp();
            startGame(World2, 2);
            sinkToTheLine(framesToLoss);
            fire();
            ASSERT_TRUE(stepUntil([this] { return BubbleMap::isFinalState(board()->getState()); }, 60));
            if (board()->getState() == Lost && flyingBubble() != nullptr) {
                ++boughtInFlight;
                harness.tap(seamstest::kReviveOffer);
                if (leave) {
                    harness.tap(seamstest::kPauseButton);
                    harness.step();
                    harness.tap(seamstest::kPauseHome);
                    harness.step(3);
                    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), game);
                } else {
                    harness.step(5 * 60);
                    EXPECT_EQ(board()->getState(), Won);
                    EXPECT_NE(winLayer(), nullptr);
                }
                EXPECT_EQ(KxConfig::getConfig()->getCoins(), 200) << "the revive never ran";
            }
            TearDown();
            submissions.clear();
        }
    }
    EXPECT_GT(boughtInFlight, 0);
}

TEST_F(EndingSeamsTest, AMagicShotLandingAfterTheFirstLossLeavesTheOfferInCharge) {
    ASSERT_NO_FATAL_FAILURE(loseWhileAMagicShotFlies());
    ASSERT_NE(flyingBubble(), nullptr) << "the loss comes while the magic still flies";
    ASSERT_TRUE(stepUntil([this] { return board()->getStrikesPending() > 0; }, 30));
    ASSERT_TRUE(stepUntil([this] { return board()->getStrikesPending() == 0; }, 240));
    harness.step(2);
    EXPECT_EQ(board()->getState(), Lost);
    EXPECT_EQ(offersShown(), 1);
    fire({200.0f, 900.0f}); // away from the offer
    harness.step(2);
    EXPECT_EQ(flyingBubble(), nullptr) << "no shot leaves under the offer";
    ASSERT_TRUE(stepUntil([this] { return failLayer() != nullptr; }, 6 * 60));
    EXPECT_EQ(board()->getState(), Lost);
    harness.step(60);
    EXPECT_EQ(board()->getState(), Lost);
}

TEST_F(EndingSeamsTest, AMagicShotInFlightWhenTheReviveIsBoughtEndsItsTurnAndTheNextShotLeaves) {
    ASSERT_NO_FATAL_FAILURE(loseWhileAMagicShotFlies());
    ASSERT_TRUE(stepUntil([this] { return board()->getStrikesPending() > 0; }, 30));
    harness.tap(seamstest::kReviveOffer);
    ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }, 240));
    fire({200.0f, 900.0f});
    harness.step();
    EXPECT_EQ(board()->getState(), Flying);
}

TEST_F(EndingSeamsTest, TheCoinsOfARevivePaidWhenItsTurnEndsAreNotSpentOnAPropMeanwhile) {
    KxConfig::getConfig()->setCoins(120);
    ASSERT_NO_FATAL_FAILURE(loseWhileAMagicShotFlies());
    ASSERT_TRUE(stepUntil([this] { return board()->getStrikesPending() > 0; }, 30));
    harness.tap(seamstest::kReviveOffer);
    harness.step();
    harness.tap(seamstest::kAimProp);
    ASSERT_TRUE(stepUntil([this] { return settledAndReady(); }, 240));
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 20);
    EXPECT_FALSE(board()->isAimAssistOn());
    EXPECT_EQ(appLists, 1) << "the prop is refused as unaffordable";
}

TEST_F(EndingSeamsTest, AShotResolvingBehindTheFailDialogAddsNoPoints) {
    int lostInFlight = 0;
    for (int framesToLoss = 0; framesToLoss <= 2; ++framesToLoss) {
        SCOPED_TRACE(::testing::Message() << "loss " << framesToLoss << " frames after the shot");
        SetUp();
        startGame(World2, 3);
        ASSERT_NO_FATAL_FAILURE(loseOnceAndRevive());
        loadLauncher(Normal3); // into the row of 3s under the 4s
        sinkToTheLine(framesToLoss);
        fire();
        ASSERT_TRUE(stepUntil([this] { return failLayer() != nullptr; }, 60));
        if (flyingBubble() != nullptr) {
            ++lostInFlight;
            const int final = game->getScore();
            harness.step(3 * 60);
            EXPECT_EQ(game->getScore(), final) << "the score the fail dialog shows is the level's last";
        }
        TearDown();
    }
    EXPECT_GT(lostInFlight, 0);
}

// A world-1 loss found while the move that caused it still runs; the revive is bought `delay`
// frames after the loss. Returns the board once it has settled and takes shots again.
class ReviveDuringAMoveTest : public EndingSeamsTest {
protected:
    enum class Move { Fill, Trap, Push };

    void loseBy(Move move) {
        switch (move) {
        case Move::Fill:
            // The fill under the stone wall makes a row below the line.
            startGame(World1, 2);
            placeLowestRowAt(seamstest::kDangerY + 27.0f);
            loadLauncher(Normal2);
            break;
        case Move::Trap:
            startGame(World1, 3);
            placeLowestRowAt(seamstest::kDangerY + 30.0f);
            loadLauncher(Normal3);
            break;
        case Move::Push:
            startGame(World1, 4);
            placeLowestRowAt(seamstest::kDangerY + 60.0f);
            loadLauncher(Normal3);
            ShootManager::shareShootManager()->setShotCount(9);
            break;
        }
        fire();
    }

    BoardPicture reviveAfter(Move move, int delay) {
        loseBy(move);
        EXPECT_TRUE(stepUntil([this] { return board()->getState() == Lost; }, 120));
        harness.step(delay);
        harness.tap(seamstest::kReviveOffer);
        EXPECT_TRUE(stepUntil([this] { return settledAndReady(); }, 300)) << "the turn ends";
        EXPECT_TRUE(board()->isRevived());
        EXPECT_EQ(ShootManager::shareShootManager()->getPushCount(), 0);
        expectSeated("after the revive");
        BoardPicture settled = picture();
        fire({200.0f, 900.0f});
        harness.step();
        EXPECT_EQ(board()->getState(), Flying) << "the next shot leaves";
        return settled;
    }
};

TEST_F(ReviveDuringAMoveTest, AReviveBoughtAtAnyFrameOfTheLosingMoveGivesTheBoardOfOneBoughtAfterIt) {
    const struct {
        Move move;
        const char* name;
        int frames; // how long the move may still run after the loss is found
    } cases[] = {{Move::Fill, "fill", 14}, {Move::Trap, "trap", 38}, {Move::Push, "push", 32}};
    for (const auto& c : cases) {
        SetUp();
        const BoardPicture after = reviveAfter(c.move, 60);
        TearDown();
        for (int delay = 0; delay <= c.frames; delay += 2) {
            SCOPED_TRACE(::testing::Message() << c.name << ", revive " << delay << " frames after the loss");
            SetUp();
            const BoardPicture during = reviveAfter(c.move, delay);
            EXPECT_EQ(during.cells, after.cells);
            EXPECT_NEAR(during.layerY, after.layerY, 0.5f);
            TearDown();
        }
    }
}

TEST_F(EndingSeamsTest, NoPropOrExchangeIsTakenOnceTheLevelHasEnded) {
    // Won: the last three bubbles burst, the win dialog comes 1.2 s later.
    startGame(World1, 5);
    loadLauncher(Normal1);
    fire();
    ASSERT_TRUE(stepUntil([this] { return board()->getState() == Won; }, 120));
    ShootManager::shareShootManager()->setPushCount(2);
    for (const engine::Vec2& button : {seamstest::kAimProp, seamstest::kPushUpProp, seamstest::kExchange}) {
        harness.tap(button);
        harness.step();
    }
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 200);
    EXPECT_FALSE(board()->isAimAssistOn());
    EXPECT_EQ(appLists, 0) << "nothing offered for sale either";
    ASSERT_TRUE(stepUntil([this] { return winLayer() != nullptr; }, 120));

    // Lost: the revive offer shows.
    SetUp();
    startGame(World1, 4);
    placeLowestRowAt(seamstest::kDangerY - 1.0f);
    ASSERT_TRUE(stepUntil([this] { return board()->getState() == Lost; }, 5));
    harness.tap(seamstest::kAimProp);
    harness.step();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 200);
    EXPECT_FALSE(board()->isAimAssistOn());
}

} // namespace
