// The bot plays real play scenes: a small fixture level is won in a known number of shots for a
// fixed seed, and the same seed plays the same game again.
#include <gtest/gtest.h>

#include "levels/BotSession.h"
#include "levels/LevelBot.h"

namespace {

constexpr int kFixtureLevel = 2;
constexpr uint64_t kSeed = 7;

class BotPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.start());
        session.preferLevelsFrom(POPCOMB_TEST_FIXTURES "/bot");
    }

    BotSession session{POPCOMB_TEST_RESOURCES};
};

TEST_F(BotPlayTest, TheFixtureLevelIsWonInAKnownNumberOfShots) {
    LevelBot bot(session);
    const PlayResult first = bot.play(World1, kFixtureLevel, kSeed);
    EXPECT_EQ(first.end, PlayResult::End::Won);
    EXPECT_EQ(first.shots, 6);
    EXPECT_GT(first.score, 0);

    const PlayResult again = bot.play(World1, kFixtureLevel, kSeed);
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.shots, first.shots);
    EXPECT_EQ(again.score, first.score);
}

} // namespace
