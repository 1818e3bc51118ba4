// The three players are ordered on a fixed set of levels of both worlds: over 20 seeded runs of each
// level, the expert wins at least as often as the casual player and the casual player at least as
// often as the novice, and in Classic a better player needs no more shots for the levels it wins (in
// Key Hunt a slow player wins only its short games). A profile that slips (an aim spread cut, a
// pause lost) changes the order somewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "levels/LevelCheck.h"
#include "levels/PlayerProfile.h"

namespace {

constexpr int kRuns = 20;
// A run depends on its seed only, so the workers are whatever the machine has (sanitized builds
// play these 600 games many times slower).
int workers() {
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}

struct FixedLevel {
    int world;
    int level;
};

// Copies of generated levels (as one draft) that a novice wins now and then and a casual player
// mostly; with the novice's aim spread cut tenfold it beats the casual player on three of them.
const std::vector<FixedLevel> kLevels = {{1, 136}, {1, 151}, {1, 169}, {1, 202}, {1, 241},
                                         {1, 250}, {1, 289}, {2, 88},  {2, 142}, {2, 286}};

struct Record {
    int wins = 0;
    // Over the won runs.
    double meanShots = 0.0;
};

std::vector<Record> play(const PlayerProfile& player) {
    std::vector<CheckJob> jobs;
    for (const FixedLevel& fixed : kLevels) {
        for (int run = 0; run < kRuns; ++run) {
            jobs.push_back(CheckJob{fixed.world, fixed.level, run,
                                    LevelCheck::seedFor(fixed.world, fixed.level, run), 0});
        }
    }
    LevelCheck check(POPCOMB_TEST_RESOURCES, workers(), player);
    check.playDraftsFrom(POPCOMB_TEST_FIXTURES "/players");
    std::vector<RunRecord> records;
    EXPECT_TRUE(check.run(jobs, records, false));
    std::vector<Record> levels(kLevels.size());
    for (size_t i = 0; i < records.size(); ++i) {
        Record& record = levels[i / kRuns];
        if (records[i].result.won()) {
            ++record.wins;
            record.meanShots += records[i].result.shots;
        }
    }
    for (Record& record : levels) {
        record.meanShots = record.wins > 0 ? record.meanShots / record.wins : 0.0;
    }
    return levels;
}

void expectOrdered(const std::vector<Record>& better, const std::string& betterName,
                   const std::vector<Record>& worse, const std::string& worseName) {
    int betterWins = 0;
    int worseWins = 0;
    for (size_t i = 0; i < kLevels.size(); ++i) {
        const std::string where =
            "world " + std::to_string(kLevels[i].world) + " level " + std::to_string(kLevels[i].level);
        EXPECT_GE(better[i].wins, worse[i].wins) << betterName << " against " << worseName << ", " << where;
        betterWins += better[i].wins;
        worseWins += worse[i].wins;
        if (kLevels[i].world == 1 && worse[i].wins > 0) {
            EXPECT_LE(better[i].meanShots, worse[i].meanShots)
                << betterName << " against " << worseName << ", " << where;
        }
    }
    EXPECT_GT(betterWins, worseWins) << betterName << " against " << worseName;
}

TEST(PlayerOrderTest, TheExpertBeatsTheCasualPlayerWhoBeatsTheNovice) {
    const std::vector<Record> expert = play(PlayerProfile::expert());
    const std::vector<Record> casual = play(PlayerProfile::casual());
    const std::vector<Record> novice = play(PlayerProfile::novice());
    expectOrdered(expert, "expert", casual, "casual");
    expectOrdered(casual, "casual", novice, "novice");
}

} // namespace
