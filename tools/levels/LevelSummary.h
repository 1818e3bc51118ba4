// LevelSummary: the check's result per level (runs, wins and means over all runs), the kinds the
// level file places, and the CSV they are written to.
#pragma once

#include <string>
#include <vector>

#include "levels/LevelCheck.h"

struct LevelRow {
    int world = 1;
    int level = 1;
    int runs = 0;
    int wins = 0;
    double meanShots = 0.0;
    double meanScore = 0.0;
    double meanStars = 0.0;
    // Seconds before the danger line first warns (world 2), over all runs.
    double meanCalmSeconds = 0.0;
    // "c3" for three plain colours, then the other kinds the file places, ';' between.
    std::string kinds;
    // Who played ("expert", "novice") and what the level misses of that player's goals ("": none).
    std::string player;
    std::string goal;

    double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

class LevelSummary {
public:
    static constexpr const char* kHeader =
        "world,level,runs,wins,mean_shots,mean_score,mean_stars,mean_calm_s,kinds,player,goal";

    // One row per level, in the order the records first name them; kinds read through the file
    // search paths.
    static std::vector<LevelRow> summarise(const std::vector<RunRecord>& records);
    // The kinds a level file places, as in LevelRow::kinds; empty when the file cannot be read.
    static std::string kindsOf(int world, int level);
    static std::string toCsv(const std::vector<LevelRow>& rows);
    static bool writeCsv(const std::vector<LevelRow>& rows, const std::string& file);
};
