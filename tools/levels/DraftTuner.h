// DraftTuner: chooses each level's draft by play. It plays every level's chosen draft with short
// seeded runs of the novice, the casual player and the expert; for every level whose win rates lie
// further from the curve's targets (CurveTarget) than a margin, or that the expert loses too often,
// it plays all the level's drafts and keeps the one closest to the novice's and the casual player's
// targets (never one that comes near a player's floor or that the expert loses too often when
// another does not). A pick that leaves a novice dip beside its neighbours, or a breather not easier
// than the levels before it, gives way to the closest of the level's drafts that keeps those goals.
// The picks go to the generator's table (draft_picks.inc).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelCheck.h"

class DraftTuner {
public:
    struct Settings {
        std::vector<int> worlds{1, 2};
        int firstLevel = 1;
        int lastLevel = 300;
        int runs = 20;
        // A level this close to both targets keeps its draft.
        double margin = 0.1;
    };

    // The checks play the drafts from `drafts`, the folder popcomb-assets --drafts writes.
    DraftTuner(const LevelCheck& novice, const LevelCheck& casual, const LevelCheck& expert,
               std::string drafts);

    // False when the drafts folder cannot be read or runs failed.
    bool tune(const Settings& settings, bool showProgress);
    // The levels whose pick is still further from a target than the margin.
    int missed() const { return mMissed; }
    // Every level whose pick differs from its weighted draft, as the generator's table.
    bool writeTable(const std::string& file) const;

private:
    using LevelKey = std::pair<int, int>;
    // The share of its runs the expert must win on a tuned level.
    static constexpr double kExpertRate = 0.8;
    // How far inside a neighbour goal's limit a pick must lie (a run or two of 20).
    static constexpr double kNeighbourSafety = 0.05;

    struct Rates {
        double novice = 0.0;
        double casual = 0.0;
        double expert = 0.0;
    };
    struct Level {
        int chosen = 0;
        int weighted = 0;
        std::map<int, Rates> rates; // by draft, the drafts played so far
    };

    bool readChosen();
    // Plays `runs` runs of each (level, draft) by the novice and the casual player, half as many by the
    // expert, and notes the win rates.
    bool measure(const std::vector<std::pair<LevelKey, int>>& drafts, int runs, bool showProgress);
    static bool measure(const LevelCheck& check, const std::vector<CheckJob>& jobs, std::vector<int>& wins,
                        bool showProgress);
    // How far a draft's rates lie from the level's targets.
    static double misfit(int level, const Rates& rates);
    static bool onTarget(int level, const Rates& rates, double margin);
    // Plays every draft of the levels whose pick breaks a goal set against their neighbours' picks and
    // replaces those picks, level by level, with the closest draft that keeps the goals.
    bool keepNeighbourGoals(const std::vector<std::pair<LevelKey, int>>& chosen, int runs, bool showProgress);
    bool keepsNeighbourGoals(const LevelKey& key, const Rates& rates) const;
    // The lowest novice and casual rates the level's pick may have beside its neighbours' picks.
    Rates neighbourLimits(const LevelKey& key) const;
    // The chosen draft's rates, or nothing when the level was not played.
    const Rates* chosenRates(const LevelKey& key) const;

    const LevelCheck& mNovice;
    const LevelCheck& mCasual;
    const LevelCheck& mExpert;
    std::string mDrafts;
    std::map<LevelKey, Level> mLevels;
    int mDraftCount = 0;
    int mMissed = 0;
};
