// The bot plays real play scenes: a small fixture level is won in a known number of shots for a
// fixed seed, and the same seed plays the same game again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "levels/BotSession.h"
#include "levels/LevelBot.h"
#include "levels/ShotPlanner.h"
#include "levels/ShotTracer.h"

namespace {

// The known shot count below belongs to this level's layout together with kSeed.
constexpr int kFixtureLevel = 2;
// Three bubbles far apart under the ceiling: no shot bursts anything.
constexpr int kSparseLevel = 3;
// Bounds each wait, so a board that never settles ends the loop instead of hanging the test.
constexpr int kMaxFrames = 600;
// Changing the seed means measuring the expected shot count again.
constexpr uint64_t kSeed = 7;

class BotPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.start());
        session.preferLevelsFrom(POPCOMB_TEST_FIXTURES "/bot");
    }

    BubbleMap* startLevel(int level) {
        // Seeding comes before the game is created, so whatever is drawn from this generator while
        // the level is built and played repeats from run to run.
        srand48(kSeed);
        Game* game = Game::createGame(World1, level);
        session.harness().run(game);
        BubbleMap* board = game->getBubbleMap();
        waitUntilReady(board);
        return board;
    }

    void waitUntilReady(BubbleMap* board) {
        for (int frame = 0; frame < kMaxFrames && board->getState() != Ready; ++frame) {
            session.harness().step();
        }
        ASSERT_EQ(board->getState(), Ready);
    }

    BotSession session{POPCOMB_TEST_RESOURCES};
};

TEST_F(BotPlayTest, TheFixtureLevelIsWonInAKnownNumberOfShots) {
    LevelBot bot(session);
    const PlayResult first = bot.play(World1, kFixtureLevel, kSeed);
    EXPECT_EQ(first.end, PlayResult::End::Won);
    EXPECT_EQ(first.shots, 5);
    EXPECT_GT(first.score, 0);

    // The second game shares the session with the first, so leftover state that changed the
    // outcome would show up here.
    const PlayResult again = bot.play(World1, kFixtureLevel, kSeed);
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.shots, first.shots);
    EXPECT_EQ(again.score, first.score);
}

TEST_F(BotPlayTest, TracedShotsStickWhereTheBoardPutsThem) {
    BubbleMap* board = startLevel(kSparseLevel);
    for (float degrees : {40.0f, 62.0f, 80.0f, 90.0f, 101.0f, 118.0f, 135.0f, 145.0f}) {
        // The previous shot may still be settling, and the launcher's bubble is looked up afresh
        // for each shot.
        waitUntilReady(board);
        const auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
        ASSERT_NE(current, nullptr);
        const bool plain = isPlainColorType(current->getType());
        const engine::Vec2 aim = ShotPlanner::aimPointFor(degrees);
        // Traced before firing, while the board is still as the shot will meet it.
        const ShotTrace trace = ShotTracer(board).trace(aim, current->getType());
        session.harness().touchDown(aim);
        // Called by hand because no frame is stepped between touching down and letting go.
        board->updateRoute(0.0f);
        session.harness().touchUp(aim);
        // The address identifies this shot: the wait ends once the layer's tagged child is no
        // longer this bubble.
        const engine::Node* flying = board->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag);
        for (int frame = 0; frame < kMaxFrames && flying != nullptr &&
                            board->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag) == flying;
             ++frame) {
            session.harness().step();
        }
        // Bubbles of other kinds are fired as well, but their landing is not judged.
        if (plain) {
            EXPECT_EQ(trace.end, ShotTrace::End::Sticks) << degrees;
            EXPECT_EQ(board->findBubble(trace.cell), flying)
                << degrees << " traced " << trace.cell.row << "," << trace.cell.col;
        }
    }
}

} // namespace
