// The goals a check's rows are judged by: the expert must win every level; the novice must win the
// opening levels nearly always and never drop far below its neighbours, breathers aside; no level
// under a player's floor, breathers easier than the levels before them, no step between 10-level
// windows; block means that fall, a last block inside its band, the expert's 90 % per block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/CurveGoals.h"

namespace {

// One world's rows with the given wins out of 10 runs, from level `first` on.
std::vector<LevelRow> rowsOf(int world, int first, const std::vector<int>& wins) {
    // Levels are numbered upwards without gaps, and 10 runs make one win worth 10 points. The
    // player stays unset; worldOf fills it in where a test needs it.
    std::vector<LevelRow> rows;
    for (size_t i = 0; i < wins.size(); ++i) {
        LevelRow row;
        row.world = world;
        row.level = first + static_cast<int>(i);
        row.runs = 10;
        row.wins = wins[i];
        rows.push_back(row);
    }
    return rows;
}

// Verdicts come back in row order, so a whole expected list can be compared at once.
std::vector<std::string> goals(const std::vector<LevelRow>& rows) {
    std::vector<std::string> verdicts;
    for (const LevelRow& row : rows) {
        verdicts.push_back(row.goal);
    }
    return verdicts;
}

TEST(CurveGoalsTest, TheNoviceMustWinTheOpeningLevelsAndFallSmoothly) {
    struct Case {
        const char* what;
        int first;
        std::vector<int> wins;
        std::vector<std::string> expected;
    };
    const std::string o = CurveGoals::kOpeningMissed;
    const std::string d = CurveGoals::kDip;
    // A neighbour is the nearest level on each side that is no breather. With wins 8, 5, 7 the
    // middle level is 25 points below the mean of 75 % and passes; with 4 wins it is 35 below and
    // is a dip. In the breather case level 44 is compared with 43 and 46, since 45 is skipped: 30
    // % against 70 %.
    const std::vector<Case> cases = {
        {"an opening level at 80 %", 8, {9, 8, 9, 9}, {"", o, "", ""}},
        {"a smooth fall", 46, {9, 8, 7, 6, 5}, {"", "", "", "", ""}},
        {"exactly 25 points below is still smooth", 41, {8, 5, 7, 7}, {"", "", "", ""}},
        {"a dip", 41, {8, 4, 7, 7}, {"", d, "", ""}},
        {"a breather is neither judged nor a neighbour", 43, {7, 3, 1, 7, 6}, {"", d, "", "", ""}},
        {"the last level has one neighbour", 297, {6, 6, 6, 2}, {"", "", "", d}},
    };
    for (const Case& c : cases) {
        std::vector<LevelRow> rows = rowsOf(1, c.first, c.wins);
        CurveGoals::judge(rows, "novice");
        EXPECT_EQ(goals(rows), c.expected) << c.what;
    }
}

// The neighbours' mean a dip is judged by skips breathers.
TEST(CurveGoalsTest, TheNeighboursMeanSkipsBreathers) {
    // Levels 8 to 16; 10 and 15 are breathers.
    std::vector<LevelRow> rows = rowsOf(1, 8, {10, 9, 10, 8, 9, 8, 9, 10, 8});
    // Level 11 looks past breather 10 to level 9, and on to 12: (9 + 9) / 20. Level 14 takes 13
    // and, past breather 15, 16: (8 + 8) / 20.
    EXPECT_DOUBLE_EQ(CurveGoals::neighbourMean(rows, rows[3]), 0.9);
    EXPECT_DOUBLE_EQ(CurveGoals::neighbourMean(rows, rows[6]), 0.8);
    // 60 % is 30 points below the unchanged mean of 90 %, more than the 25 allowed.
    rows[3].wins = 6;
    CurveGoals::judge(rows, "novice");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", "", "", CurveGoals::kDip, "", "", "", "", ""}));
}

TEST(CurveGoalsTest, NeighboursAreTakenFromTheSameWorldOnly) {
    // Were world 2's first level taken as a neighbour of level 300, the mean would be (2 + 10) /
    // 20 = 60 %, and level 300 with its 20 % would count as a dip.
    std::vector<LevelRow> rows = rowsOf(1, 298, {2, 2, 2});
    for (LevelRow& row : rowsOf(2, 1, {10, 10})) {
        rows.push_back(row);
    }
    CurveGoals::judge(rows, "novice");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST(CurveGoalsTest, TheExpertMustWinEveryLevelOnce) {
    // A single win in ten runs is enough; only the level with none is marked.
    std::vector<LevelRow> rows = rowsOf(2, 1, {1, 0, 10});
    CurveGoals::judge(rows, "expert");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", CurveGoals::kNeverWon, ""}));
}

TEST(CurveGoalsTest, FloorsBreathersAndWindowsAreJudgedLevelByLevel) {
    struct Case {
        const char* what;
        const char* player;
        int first;
        std::vector<int> wins;
        std::vector<std::string> expected;
    };
    const std::string f = CurveGoals::kBelowFloor;
    const std::string b = CurveGoals::kBreatherHarder;
    // A value exactly on the floor passes, as 1 win in 10 does for the novice. The 0 after a 3 is
    // also 30 points below its one neighbour, yet the floor is the verdict given. For breathers,
    // 80 % after four levels at 90 % fails, while 80 % after a mean of 82.5 % passes. Level 50 is
    // the set piece, so its drop to 50 % goes unmarked.
    const std::vector<Case> cases = {
        {"the novice's floor is 10 %", "novice", 61, {1, 3, 0}, {"", "", f}},
        {"the casual player's floor is 35 %", "casual", 61, {4, 3, 9}, {"", f, ""}},
        {"the expert has no floor", "expert", 61, {1, 9}, {"", ""}},
        {"a breather below the four levels before it", "casual", 41, {9, 9, 9, 9, 8}, {"", "", "", "", b}},
        {"a breather a little below them passes", "casual", 41, {9, 8, 8, 8, 8}, {"", "", "", "", ""}},
        {"a breather is judged only after four levels", "novice", 43, {9, 9, 5}, {"", "", ""}},
        {"a set piece is no breather", "casual", 46, {9, 9, 9, 9, 5}, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        std::vector<LevelRow> rows = rowsOf(1, c.first, c.wins);
        CurveGoals::judge(rows, c.player);
        EXPECT_EQ(goals(rows), c.expected) << c.what;
    }

    // Levels 101-120 of 100 runs: the second ten exactly 15 points below the first ten, then 16.
    std::vector<LevelRow> rows = rowsOf(2, 101, std::vector<int>(20, 0));
    // A hundred runs make one win one point, fine enough to tell a step of 15 from one of 16.
    for (LevelRow& row : rows) {
        row.runs = 100;
        row.wins = row.level <= 110 ? 90 : 75;
    }
    CurveGoals::judge(rows, "casual");
    EXPECT_EQ(goals(rows), std::vector<std::string>(20, ""));
    for (size_t i = 10; i < rows.size(); ++i) {
        rows[i].wins = 74;
    }
    CurveGoals::judge(rows, "casual");
    std::vector<std::string> expected(20, "");
    // Only the first level of the lower window, level 111, carries the verdict.
    expected[10] = CurveGoals::kStep;
    EXPECT_EQ(goals(rows), expected);
    // Without level 120 the second window has nine levels. The step marked on level 111 must also
    // vanish, so judging again replaces earlier verdicts.
    rows.pop_back();
    CurveGoals::judge(rows, "casual");
    EXPECT_EQ(goals(rows), std::vector<std::string>(19, ""))
        << "a window is judged once all its levels were played";
}

// A whole world of levels, each block's levels won `perBlock[b]` of `runs` times.
std::vector<LevelRow> worldOf(const std::string& player, const std::vector<int>& perBlock, int runs = 10) {
    std::vector<int> wins;
    // The block size depends on the player: 25 levels for the novice, 50 for the expert. perBlock
    // therefore needs 300 / size entries. At size 25, level 25 falls in entry 0 and level 26 in
    // entry 1.
    const int size = CurveGoals::blockSize(player);
    for (int level = 1; level <= 300; ++level) {
        wins.push_back(perBlock[(level - 1) / size]);
    }
    std::vector<LevelRow> rows = rowsOf(1, 1, wins);
    for (LevelRow& row : rows) {
        row.player = player;
        row.runs = runs;
    }
    return rows;
}

// Counts the rows whose verdict is exactly `goal`, whatever the name suggests.
int missing(const std::vector<LevelRow>& rows, const std::string& goal) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const LevelRow& row) { return row.goal == goal; }));
}

TEST(CurveGoalsTest, BlocksAreJudgedByTheirMeansAndMarkTheirLevels) {
    std::vector<LevelRow> falling = worldOf("novice", {100, 92, 86, 80, 74, 68, 62, 56, 50, 44, 38, 32}, 100);
    CurveGoals::judge(falling, "novice");
    EXPECT_EQ(missing(falling, ""), 300);
    for (int level = 276; level <= 300; ++level) {
        falling[level - 1].wins = 24;
    }
    // Level 300 now misses its own floor as well. That verdict is kept over the block's, which
    // leaves 24 of the 25 levels with the block's mark.
    falling.back().wins = 0;
    CurveGoals::judge(falling, "novice");
    EXPECT_EQ(falling.back().goal, CurveGoals::kBelowFloor);
    EXPECT_EQ(missing(falling, CurveGoals::kLastBlockOff), 24) << "the last block is under 25 %";

    // Two blocks of equal means, and one a little above the block before.
    std::vector<LevelRow> novice = worldOf("novice", {10, 9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4});
    // Level 61 lies in the third block, lifting its mean to (24 × 9 + 10) / 250 = 0.904, just
    // above the 0.9 before it.
    novice[60].wins = 10;
    CurveGoals::judge(novice, "novice");
    const std::vector<CurveGoals::Block> blocks = CurveGoals::blocks(novice, "novice");
    ASSERT_EQ(blocks.size(), 12u);
    EXPECT_EQ(blocks[2].first, 51);
    EXPECT_EQ(blocks[2].last, 75);
    EXPECT_TRUE(blocks[2].complete);
    EXPECT_DOUBLE_EQ(blocks[2].mean, 0.904);
    EXPECT_EQ(blocks[2].goal, CurveGoals::kNotFalling);
    EXPECT_EQ(blocks[4].goal, CurveGoals::kNotFalling);
    EXPECT_EQ(blocks[11].goal, "");
    // The raised third block and the four that equal the one before them (the fifth, seventh,
    // ninth and eleventh) fail, each marking all its 25 levels.
    EXPECT_EQ(missing(novice, CurveGoals::kNotFalling), 5 * 25);
    // Dropping level 300 leaves the last block one level short.
    novice.pop_back();
    EXPECT_FALSE(CurveGoals::blocks(novice, "novice").back().complete);

    std::vector<LevelRow> casual = worldOf("casual", {10, 10, 10, 10, 10, 9, 9, 9, 9, 8, 8, 9});
    CurveGoals::judge(casual, "casual");
    EXPECT_EQ(missing(casual, CurveGoals::kLastBlockOff), 25) << "90 % is above the casual player's band";
    EXPECT_EQ(missing(casual, CurveGoals::kNotFalling), 0) << "only the novice's blocks must fall";

    // Twenty runs allow steps of 5 points: 19 wins are 95 % and pass, while 17 are 85 %, so the
    // last 50 levels are marked.
    std::vector<LevelRow> expert = worldOf("expert", {20, 20, 19, 19, 19, 17}, 20);
    CurveGoals::judge(expert, "expert");
    EXPECT_EQ(CurveGoals::blocks(expert, "expert").size(), 6u);
    EXPECT_EQ(missing(expert, CurveGoals::kBlockLow), 50);
    EXPECT_EQ(missing(expert, ""), 250);
}

} // namespace
