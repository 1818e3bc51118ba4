// CurveGoals: what each player's curve must show, in each world.
// Level by level: the expert wins every level at least once; the novice wins the opening levels in at
// least 90 % of runs and no level sits more than 25 points below its neighbours (breathers are
// neither judged nor taken as a neighbour); no level falls under the player's floor (novice 10 %,
// casual 35 %); a breather (every fifth level but the set pieces) is won at least as often as the
// four levels before it; the means of two neighbouring 10-level windows differ by at most 15 points.
// Block by block (25 levels; 50 for the expert): the novice's mean falls from block to block; the
// last block lies between 25 and 50 % for the novice and between 55 and 80 % for the casual player;
// the expert wins at least 90 % of each block. A block or window is judged only once every level
// in it was played; a level in a block that misses a goal carries that goal too.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelSummary.h"

class CurveGoals {
public:
    static constexpr double kOpeningWinRate = 0.9;
    static constexpr double kMaxDip = 0.25;
    static constexpr double kNoviceFloor = 0.10;
    static constexpr double kCasualFloor = 0.35;
    static constexpr int kBreatherRun = 4;
    // A breather may fall this far below the levels before it (a run or two of 40).
    static constexpr double kBreatherSlack = 0.05;
    static constexpr int kWindow = 10;
    static constexpr double kMaxWindowStep = 0.15;
    static constexpr int kBlock = 25;
    static constexpr int kExpertBlock = 50;
    static constexpr double kExpertBlockRate = 0.9;

    static constexpr const char* kNeverWon = "never won";
    static constexpr const char* kOpeningMissed = "opening below 90%";
    static constexpr const char* kDip = "dip";
    static constexpr const char* kBelowFloor = "below the floor";
    static constexpr const char* kStep = "window step over 15 points";
    static constexpr const char* kBreatherHarder = "breather not easier";
    static constexpr const char* kNotFalling = "block not below the one before";
    static constexpr const char* kLastBlockOff = "last block off its band";
    static constexpr const char* kBlockLow = "block below 90%";

    // The win rates a player's last block must lie between (both 0 when it has no such goal).
    struct Band {
        double low = 0.0;
        double high = 0.0;
    };

    struct Block {
        int world = 1;
        int first = 1;
        int last = 1;
        double mean = 0.0;
        // Every level of the block was played.
        bool complete = false;
        std::string goal;
    };

    static bool isBreather(int level) { return level % 5 == 0 && level % 25 != 0; }
    // Sets each row's goal to "" when the level meets the player's goals, else to what it misses.
    static void judge(std::vector<LevelRow>& rows, const std::string& player);
    // Each world's blocks of the player's size over the rows given, with the block goals they miss.
    static std::vector<Block> blocks(const std::vector<LevelRow>& rows, const std::string& player);
    // The mean win rate of the judged levels on each side of `row` (-1 when there are none).
    static double neighbourMean(const std::vector<LevelRow>& rows, const LevelRow& row);

    static int blockSize(const std::string& player) { return player == "expert" ? kExpertBlock : kBlock; }
    // The lowest win rate a level may have (0: none).
    static double floor(const std::string& player);
    static Band lastBlockBand(const std::string& player);

private:
    using ByLevel = std::map<std::pair<int, int>, const LevelRow*>;
    static std::string levelVerdict(const std::vector<LevelRow>& rows, const ByLevel& byLevel,
                                    const LevelRow& row, const std::string& player);
    // The novice's: no level far below its neighbours.
    static std::string dipVerdict(const std::vector<LevelRow>& rows, const LevelRow& row);
};
