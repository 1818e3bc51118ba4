// CurveGoals: what each player's curve must show. The expert wins every level at least once. The
// novice wins each world's opening levels in at least 90 % of runs, and its win rate falls smoothly:
// no level sits more than 25 points below the mean of its neighbours. Breathers (every fifth level
// but the set pieces) are meant to stand out, so they are neither judged nor taken as a neighbour.
#pragma once

#include <string>
#include <vector>

#include "levels/LevelSummary.h"

class CurveGoals {
public:
    static constexpr double kOpeningWinRate = 0.9;
    static constexpr double kMaxDip = 0.25;

    static constexpr const char* kNeverWon = "never won";
    static constexpr const char* kOpeningMissed = "opening below 90%";
    static constexpr const char* kDip = "dip";

    // The novice's bounds; the tuner asks for a margin beyond the goals'.
    struct Limits {
        double openingWinRate = kOpeningWinRate;
        double maxDip = kMaxDip;
    };

    static bool isBreather(int level) { return level % 5 == 0 && level % 25 != 0; }
    // Sets each row's goal to "" when the level meets the player's goals, else to what it misses.
    static void judge(std::vector<LevelRow>& rows, const std::string& player);
    static void judge(std::vector<LevelRow>& rows, const std::string& player, const Limits& limits);
    // The mean win rate of the judged levels on each side of `row` (-1 when there are none).
    static double neighbourMean(const std::vector<LevelRow>& rows, const LevelRow& row);

private:
    static std::string noviceVerdict(const std::vector<LevelRow>& rows, const LevelRow& row,
                                     const Limits& limits);
};
