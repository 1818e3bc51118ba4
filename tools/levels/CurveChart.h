// CurveChart: the difficulty curve of one world as a PNG: the bot's win rate per level, its running
// mean, its block means, the mean shots, a mark where a kind first appears and the lines of the
// player's goals. Levels that miss the player's goals are drawn in red (at full height when never won).
#pragma once

#include <string>
#include <vector>

#include "levels/LevelSummary.h"

class CurveChart {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 640;
    // Levels in the running mean.
    static constexpr int kWindow = 9;

    // The rows of `world` only; false when the file cannot be written.
    static bool write(const std::vector<LevelRow>& rows, int world, const std::string& file);
};
