// DraftTuner: chooses the drafts of the levels whose novice curve stands out. It plays each level's
// chosen draft with short seeded novice runs, and for every level that misses the curve's goals by
// less than a margin it plays all the level's drafts and keeps the one whose win rate is closest to
// its neighbours' (the best one for an opening level). New picks change the neighbours, so it
// judges again, round after round. The picks go to the generator's table (draft_picks.inc).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/CurveGoals.h"
#include "levels/LevelCheck.h"
#include "levels/LevelSummary.h"

class DraftTuner {
public:
    struct Settings {
        std::vector<int> worlds{1, 2};
        int firstLevel = 1;
        int lastLevel = 300;
        int runs = 40;
        int rounds = 6;
        // Tighter than the goals, so that the check's own runs land inside them.
        CurveGoals::Limits limits{0.95, 0.12};
    };

    // `check` plays the novice from `drafts`, the folder popcomb-assets --drafts writes.
    DraftTuner(const LevelCheck& check, std::string drafts);

    // False when the drafts folder cannot be read or runs failed; `missed` then tells the levels that
    // still miss the tuner's bounds.
    bool tune(const Settings& settings, bool showProgress);
    int missed() const { return mMissed; }
    // Every level whose pick differs from its weighted draft, as the generator's table.
    bool writeTable(const std::string& file) const;

private:
    using LevelKey = std::pair<int, int>;
    struct Level {
        int chosen = 0;
        int weighted = 0;
        std::map<int, int> wins; // by draft, the drafts played so far
    };

    bool readChosen();
    // Plays `runs` runs of each (level, draft) and notes the wins.
    bool measure(const std::vector<std::pair<LevelKey, int>>& drafts, int runs, bool showProgress);
    std::vector<LevelRow> rowsOf(const Settings& settings) const;
    // The draft that fits best among `rows` for the level of `row`.
    int bestDraft(const std::vector<LevelRow>& rows, const LevelRow& row, const Level& level) const;

    const LevelCheck& mCheck;
    std::string mDrafts;
    std::map<LevelKey, Level> mLevels;
    int mRuns = 0;
    int mDraftCount = 0;
    int mMissed = 0;
};
