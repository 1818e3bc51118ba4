// The goals a check's rows are judged by: the expert must win every level; the novice must win the
// opening levels nearly always and never drop far below its neighbours, breathers aside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/CurveGoals.h"

namespace {

// One world's rows with the given wins out of 10 runs, from level `first` on.
std::vector<LevelRow> rowsOf(int world, int first, const std::vector<int>& wins) {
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
    const std::vector<Case> cases = {
        {"an opening level at 80 %", 8, {9, 8, 9, 9}, {"", o, "", ""}},
        {"a smooth fall", 41, {9, 8, 7, 6, 5}, {"", "", "", "", ""}},
        {"exactly 25 points below is still smooth", 41, {8, 5, 7, 7}, {"", "", "", ""}},
        {"a dip", 41, {8, 4, 7, 7}, {"", d, "", ""}},
        {"a breather is neither judged nor a neighbour", 43, {7, 3, 0, 7, 6}, {"", d, "", "", ""}},
        {"the last level has one neighbour", 297, {6, 6, 6, 2}, {"", "", "", d}},
    };
    for (const Case& c : cases) {
        std::vector<LevelRow> rows = rowsOf(1, c.first, c.wins);
        CurveGoals::judge(rows, "novice");
        EXPECT_EQ(goals(rows), c.expected) << c.what;
    }
}

// The tuner's tighter bounds judge what the goals let pass; the neighbours' mean it aims at skips
// breathers as the verdict does.
TEST(CurveGoalsTest, TighterLimitsJudgeSmallerDipsAroundTheSameNeighbourMean) {
    // Levels 8 to 16; 10 and 15 are breathers.
    std::vector<LevelRow> rows = rowsOf(1, 8, {10, 9, 10, 8, 9, 8, 9, 0, 8});
    const CurveGoals::Limits tight{0.95, 0.12};
    const std::string o = CurveGoals::kOpeningMissed;
    const std::string d = CurveGoals::kDip;
    CurveGoals::judge(rows, "novice");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", "", "", "", "", "", "", "", ""}));
    CurveGoals::judge(rows, "novice", tight);
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", o, "", "", "", "", "", "", ""}));
    rows[3].wins = 7;
    CurveGoals::judge(rows, "novice");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", "", "", "", "", "", "", "", ""}));
    CurveGoals::judge(rows, "novice", tight);
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", o, "", d, "", "", "", "", ""}));
    EXPECT_DOUBLE_EQ(CurveGoals::neighbourMean(rows, rows[3]), 0.9);
    EXPECT_DOUBLE_EQ(CurveGoals::neighbourMean(rows, rows[6]), 0.8);
}

TEST(CurveGoalsTest, NeighboursAreTakenFromTheSameWorldOnly) {
    std::vector<LevelRow> rows = rowsOf(1, 298, {2, 2, 2});
    for (LevelRow& row : rowsOf(2, 1, {10, 10})) {
        rows.push_back(row);
    }
    CurveGoals::judge(rows, "novice");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST(CurveGoalsTest, TheExpertMustWinEveryLevelOnce) {
    std::vector<LevelRow> rows = rowsOf(2, 1, {1, 0, 10});
    CurveGoals::judge(rows, "expert");
    EXPECT_EQ(goals(rows), (std::vector<std::string>{"", CurveGoals::kNeverWon, ""}));
}

} // namespace
