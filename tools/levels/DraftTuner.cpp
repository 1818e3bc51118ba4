#include "levels/DraftTuner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

DraftTuner::DraftTuner(const LevelCheck& check, std::string drafts)
    : mCheck(check), mDrafts(std::move(drafts)) {}

bool DraftTuner::readChosen() {
    const std::string file = mDrafts + "/chosen.txt";
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "popcomb-levels: no %s (popcomb-assets --drafts writes it)\n", file.c_str());
        return false;
    }
    mDraftCount = 0;
    while (std::filesystem::is_directory(mDrafts + "/draft_" + std::to_string(mDraftCount))) {
        ++mDraftCount;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        int world = 0, level = 0;
        Level entry;
        if (!(fields >> world >> level >> entry.chosen >> entry.weighted) || entry.chosen < 0 ||
            entry.chosen >= mDraftCount || entry.weighted < 0 || entry.weighted >= mDraftCount) {
            std::fprintf(stderr,
                         "popcomb-levels: %s line %d: not \"world level chosen weighted\" with drafts "
                         "below %d\n",
                         file.c_str(), number, mDraftCount);
            return false;
        }
        mLevels[{world, level}] = entry;
    }
    return !mLevels.empty();
}

bool DraftTuner::measure(const std::vector<std::pair<LevelKey, int>>& drafts, int runs, bool showProgress) {
    std::vector<CheckJob> jobs;
    for (const auto& [key, draft] : drafts) {
        for (int run = 0; run < runs; ++run) {
            jobs.push_back(CheckJob{key.first, key.second, run,
                                    LevelCheck::seedFor(key.first, key.second, run, LevelCheck::kTuneSeed),
                                    draft});
        }
        mLevels[key].wins[draft] = 0;
    }
    std::vector<RunRecord> records;
    const bool complete = mCheck.run(jobs, records, showProgress);
    for (const RunRecord& record : records) {
        if (record.result.won()) {
            ++mLevels[{record.job.world, record.job.level}].wins[record.job.draft];
        }
    }
    if (!complete) {
        std::fprintf(stderr, "popcomb-levels: some runs did not finish (a worker failed)\n");
    }
    return complete;
}

std::vector<LevelRow> DraftTuner::rowsOf(const Settings& settings) const {
    std::vector<LevelRow> rows;
    for (int world : settings.worlds) {
        for (int level = settings.firstLevel; level <= settings.lastLevel; ++level) {
            const auto found = mLevels.find({world, level});
            if (found != mLevels.end()) {
                LevelRow row;
                row.world = world;
                row.level = level;
                row.runs = mRuns;
                row.wins = found->second.wins.at(found->second.chosen);
                rows.push_back(row);
            }
        }
    }
    return rows;
}

int DraftTuner::bestDraft(const std::vector<LevelRow>& rows, const LevelRow& row, const Level& level) const {
    // An opening level takes its easiest draft; another the one closest to its neighbours' mean.
    // Ties keep the current pick.
    const bool opening = row.goal == CurveGoals::kOpeningMissed;
    const double target = CurveGoals::neighbourMean(rows, row);
    auto misfit = [&](int wins) {
        const double rate = static_cast<double>(wins) / mRuns;
        return opening ? -rate : std::abs(rate - target);
    };
    int best = level.chosen;
    for (const auto& [draft, wins] : level.wins) {
        if (misfit(wins) < misfit(level.wins.at(best))) {
            best = draft;
        }
    }
    return best;
}

bool DraftTuner::tune(const Settings& settings, bool showProgress) {
    mRuns = settings.runs;
    if (!readChosen()) {
        return false;
    }
    std::vector<std::pair<LevelKey, int>> chosen;
    for (int world : settings.worlds) {
        for (int level = settings.firstLevel; level <= settings.lastLevel; ++level) {
            const auto found = mLevels.find({world, level});
            if (found != mLevels.end()) {
                chosen.emplace_back(found->first, found->second.chosen);
            }
        }
    }
    if (!measure(chosen, settings.runs, showProgress)) {
        return false;
    }
    for (int round = 1;; ++round) {
        std::vector<LevelRow> rows = rowsOf(settings);
        CurveGoals::judge(rows, "novice", settings.limits);
        std::vector<std::pair<LevelKey, int>> unplayed;
        mMissed = 0;
        for (const LevelRow& row : rows) {
            if (row.goal.empty()) {
                continue;
            }
            ++mMissed;
            for (int draft = 0; draft < mDraftCount; ++draft) {
                if (mLevels[{row.world, row.level}].wins.count(draft) == 0) {
                    unplayed.emplace_back(LevelKey{row.world, row.level}, draft);
                }
            }
        }
        std::printf("round %d: %d levels outside the tuner's bounds\n", round, mMissed);
        if (mMissed == 0 || round > settings.rounds) {
            return true;
        }
        if (!measure(unplayed, settings.runs, showProgress)) {
            return false;
        }
        int changed = 0;
        for (LevelRow& row : rows) {
            if (row.goal.empty()) {
                continue;
            }
            Level& level = mLevels[{row.world, row.level}];
            const int best = bestDraft(rows, row, level);
            if (best != level.chosen) {
                std::printf("  world %d level %d: draft %d (%d of %d won) for draft %d (%d won)\n", row.world,
                            row.level, best, level.wins[best], mRuns, level.chosen, level.wins[level.chosen]);
                level.chosen = best;
                row.wins = level.wins[best];
                ++changed;
            }
        }
        if (changed == 0) {
            return true;
        }
    }
}

bool DraftTuner::writeTable(const std::string& file) const {
    std::ostringstream text;
    text << "// world, level, draft: the levels whose novice win rate fitted between their neighbours' only\n"
            "// with another draft than their weight chooses. Written by popcomb-levels tune.\n";
    for (const auto& [key, level] : mLevels) {
        if (level.chosen != level.weighted) {
            text << "{" << key.first << ", " << key.second << ", " << level.chosen << "},\n";
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.str();
    return static_cast<bool>(out.flush());
}
