/*
 * Chooses, for the levels in the settings, the draft whose measured win rates lie closest to the
 * curve's targets. tune() runs the steps in order: readChosen() fills mLevels from chosen.txt,
 * measure() has the three players play drafts and stores the rates there, the best fit becomes the
 * chosen draft, and keepNeighbourGoals() then replaces choices that clash with nearby levels. A
 * level's other drafts are played only when its chosen one misses the targets or a neighbour
 * limit. writeTable() puts down the outcome.
 */
#include "levels/DraftTuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "levels/CurveGoals.h"
#include "levels/CurveTarget.h"
#include "levels/LevelsCommand.h"

DraftTuner::DraftTuner(const LevelCheck& novice, const LevelCheck& casual, const LevelCheck& expert,
                       std::string drafts)
    : mNovice(novice), mCasual(casual), mExpert(expert), mDrafts(std::move(drafts)) {}

bool DraftTuner::readChosen() {
    const std::string file = mDrafts + "/chosen.txt";
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "popcomb-levels: no %s (popcomb-assets --drafts writes it)\n", file.c_str());
        return false;
    }
    mDraftCount = 0;
    // Drafts must be numbered from 0 without a gap, as counting stops at the first missing folder.
    // With no folder the count is 0 and any line below is refused.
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
        // A blank line fails here as well, while text after the fourth number is ignored.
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

// Turns runs into 1 for a win and 0 for anything else, taking records[i] as the outcome of
// jobs[i]. Jobs without a record stay 0, so `wins` is of use only when the result is true.
bool DraftTuner::measure(const LevelCheck& check, const std::vector<CheckJob>& jobs, std::vector<int>& wins,
                         bool showProgress) {
    std::vector<RunRecord> records;
    const bool complete = check.run(jobs, records, showProgress);
    wins.assign(jobs.size(), 0);
    for (size_t i = 0; i < records.size(); ++i) {
        wins[i] = records[i].result.won() ? 1 : 0;
    }
    if (!complete) {
        std::fprintf(stderr, "popcomb-levels: some runs did not finish (a worker failed)\n");
    }
    return complete;
}

// Has all three players play the drafts given and adds their rates to mLevels. `runs` must be at
// least 1, or no rates are stored for the later lookups.
bool DraftTuner::measure(const std::vector<std::pair<LevelKey, int>>& drafts, int runs, bool showProgress) {
    std::vector<CheckJob> jobs;
    for (const auto& [key, draft] : drafts) {
        for (int run = 0; run < runs; ++run) {
            // The seed is made from world, level and run but not from the draft, so all drafts of
            // a level are compared on the same seeds.
            jobs.push_back(CheckJob{key.first, key.second, run,
                                    LevelCheck::seedFor(key.first, key.second, run, LevelCheck::kTuneSeed),
                                    draft});
        }
    }
    // The expert only has to win: half as many of its (slower) runs tell.
    const int expertRuns = std::max(1, runs / 2);
    std::vector<CheckJob> expertJobs;
    // Keeps the lowest run numbers with their seeds: of 40 runs the expert plays 0 to 19.
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(expertJobs),
                 [&](const CheckJob& job) { return job.run < expertRuns; });
    std::vector<int> novice;
    std::vector<int> casual;
    std::vector<int> expert;
    // Nothing is stored until all three players have finished, so a failed measurement leaves no
    // half-filled rates.
    if (!measure(mNovice, jobs, novice, showProgress) || !measure(mCasual, jobs, casual, showProgress) ||
        !measure(mExpert, expertJobs, expert, showProgress)) {
        return false;
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Each win adds 1 / runs, so 30 wins in 40 runs end at 0.75. Measuring a draft again would
        // add on top of that, which is why callers look for drafts without rates.
        Rates& rates = mLevels[{jobs[i].world, jobs[i].level}].rates[jobs[i].draft];
        rates.novice += static_cast<double>(novice[i]) / runs;
        rates.casual += static_cast<double>(casual[i]) / runs;
    }
    for (size_t i = 0; i < expertJobs.size(); ++i) {
        mLevels[{expertJobs[i].world, expertJobs[i].level}].rates[expertJobs[i].draft].expert +=
            static_cast<double>(expert[i]) / expertRuns;
    }
    return true;
}

double DraftTuner::misfit(int level, const Rates& rates) {
    // Coming near a floor costs more than any distance from the targets.
    constexpr double kFloorMargin = 0.1;
    // With floors of 0.10 and 0.35, a draft counts as near one below 0.20 for the novice or 0.45
    // for the casual player.
    const bool nearFloor = rates.novice < CurveGoals::floor("novice") + kFloorMargin ||
                           rates.casual < CurveGoals::floor("casual") + kFloorMargin ||
                           rates.expert < kExpertRate;
    // Lower is better: rates of 0.50 and 0.75 against targets of 0.60 and 0.80 give 0.10 + 0.05 =
    // 0.15, or 1.15 when the expert falls short.
    return std::abs(rates.novice - CurveTarget::of("novice", level)) +
           std::abs(rates.casual - CurveTarget::of("casual", level)) + (nearFloor ? 1.0 : 0.0);
}

// Each player must lie within the margin alone; a close fit for one does not make up for the
// other.
bool DraftTuner::onTarget(int level, const Rates& rates, double margin) {
    return std::abs(rates.novice - CurveTarget::of("novice", level)) <= margin &&
           std::abs(rates.casual - CurveTarget::of("casual", level)) <= margin && rates.expert >= kExpertRate;
}

bool DraftTuner::tune(const Settings& settings, bool showProgress) {
    if (!readChosen()) {
        return false;
    }
    // This list keeps the draft each level started with, even after level.chosen changes below.
    // Levels that chosen.txt does not name are passed over.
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
    std::vector<std::pair<LevelKey, int>> unplayed;
    int offTarget = 0;
    for (const auto& [key, draft] : chosen) {
        const Level& level = mLevels[key];
        if (onTarget(key.second, level.rates.at(draft), settings.margin)) {
            continue;
        }
        ++offTarget;
        for (int other = 0; other < mDraftCount; ++other) {
            if (level.rates.count(other) == 0) {
                unplayed.emplace_back(key, other);
            }
        }
    }
    std::printf("%d of %zu levels off their targets: %zu drafts to play\n", offTarget, chosen.size(),
                unplayed.size());
    if (!unplayed.empty() && !measure(unplayed, settings.runs, showProgress)) {
        return false;
    }
    for (const auto& [key, draft] : chosen) {
        Level& level = mLevels[key];
        // The search starts from the present draft and needs a strictly smaller misfit, so a tie
        // changes nothing. A level already on target has rates for that one draft only and keeps
        // it.
        int best = level.chosen;
        for (const auto& [other, rates] : level.rates) {
            if (misfit(key.second, rates) < misfit(key.second, level.rates.at(best))) {
                best = other;
            }
        }
        const Rates& was = level.rates.at(level.chosen);
        const Rates& now = level.rates.at(best);
        if (best != level.chosen) {
            std::printf("  world %d level %d: draft %d (novice %.0f%%, casual %.0f%%) for draft %d (%.0f%%, "
                        "%.0f%%)\n",
                        key.first, key.second, best, 100 * now.novice, 100 * now.casual, level.chosen,
                        100 * was.novice, 100 * was.casual);
            level.chosen = best;
        }
    }
    // The limits come from the drafts chosen nearby, so this must follow the choice by target.
    if (!keepNeighbourGoals(chosen, settings.runs, showProgress)) {
        return false;
    }
    // Counted last, since the neighbour step may have moved a level off its targets.
    mMissed = 0;
    for (const auto& [key, draft] : chosen) {
        mMissed += onTarget(key.second, *chosenRates(key), settings.margin) ? 0 : 1;
    }
    return true;
}

// Null when the level is not in mLevels or its chosen draft was not played, as for levels outside
// the tuned range.
const DraftTuner::Rates* DraftTuner::chosenRates(const LevelKey& key) const {
    const auto found = mLevels.find(key);
    if (found == mLevels.end()) {
        return nullptr;
    }
    const auto rates = found->second.rates.find(found->second.chosen);
    return rates == found->second.rates.end() ? nullptr : &rates->second;
}

// Works out the lowest novice and casual rates a level may have beside the drafts now chosen
// around it. A limit that cannot be worked out keeps its starting value.
DraftTuner::Rates DraftTuner::neighbourLimits(const LevelKey& key) const {
    const auto [world, level] = key;
    Rates limits;
    if (CurveGoals::isBreather(level)) {
        Rates before;
        // All four levels before must have rates, or no limit is set. A mean of 0.70 gives 0.65
        // plus kNeighbourSafety.
        for (int other = level - CurveGoals::kBreatherRun; other < level; ++other) {
            const Rates* rates = chosenRates({world, other});
            if (rates == nullptr) {
                return limits;
            }
            before.novice += rates->novice / CurveGoals::kBreatherRun;
            before.casual += rates->casual / CurveGoals::kBreatherRun;
        }
        limits.novice = before.novice - CurveGoals::kBreatherSlack + kNeighbourSafety;
        limits.casual = before.casual - CurveGoals::kBreatherSlack + kNeighbourSafety;
        return limits;
    }
    // The nearest played level on each side that is not a breather.
    double sum = 0.0;
    int count = 0;
    for (const int step : {-1, 1}) {
        for (int other = level + step; other >= 1 && other <= LevelsCommand::kLevels; other += step) {
            if (CurveGoals::isBreather(other)) {
                continue;
            }
            if (const Rates* rates = chosenRates({world, other})) {
                sum += rates->novice;
                ++count;
            }
            // The search ends at the first level that is not a breather, with rates or without:
            // level 6 looks at 4 and 7, and a side without rates is left out of the mean.
            break;
        }
    }
    if (count > 0) {
        limits.novice = sum / count - CurveGoals::kMaxDip + kNeighbourSafety;
    }
    return limits;
}

bool DraftTuner::keepsNeighbourGoals(const LevelKey& key, const Rates& rates) const {
    const Rates limits = neighbourLimits(key);
    return rates.novice >= limits.novice && rates.casual >= limits.casual;
}

// Works in two passes: the unplayed drafts of all levels that break a limit are played together,
// then each such level gets the best-fitting draft that keeps its limits.
bool DraftTuner::keepNeighbourGoals(const std::vector<std::pair<LevelKey, int>>& chosen, int runs,
                                    bool showProgress) {
    std::vector<std::pair<LevelKey, int>> unplayed;
    for (const auto& [key, draft] : chosen) {
        const Level& level = mLevels[key];
        if (keepsNeighbourGoals(key, level.rates.at(level.chosen))) {
            continue;
        }
        for (int other = 0; other < mDraftCount; ++other) {
            if (level.rates.count(other) == 0) {
                unplayed.emplace_back(key, other);
            }
        }
    }
    if (!unplayed.empty() && !measure(unplayed, runs, showProgress)) {
        return false;
    }
    for (const auto& [key, draft] : chosen) {
        Level& level = mLevels[key];
        // Tested anew, because the limits follow the choices made earlier in this loop. Each entry
        // is visited once, in list order.
        if (keepsNeighbourGoals(key, level.rates.at(level.chosen))) {
            continue;
        }
        int best = -1;
        for (const auto& [other, rates] : level.rates) {
            if (keepsNeighbourGoals(key, rates) &&
                (best < 0 || misfit(key.second, rates) < misfit(key.second, level.rates.at(best)))) {
                best = other;
            }
        }
        // The level keeps its draft, and this does not count as a failure.
        if (best < 0) {
            std::printf("  world %d level %d: no draft keeps the goals beside its neighbours\n", key.first,
                        key.second);
            continue;
        }
        const Rates& now = level.rates.at(best);
        std::printf("  world %d level %d: draft %d (novice %.0f%%, casual %.0f%%) keeps the goals beside its "
                    "neighbours\n",
                    key.first, key.second, best, 100 * now.novice, 100 * now.casual);
        level.chosen = best;
    }
    return true;
}

bool DraftTuner::writeTable(const std::string& file) const {
    std::ostringstream text;
    text << "// world, level, draft: the levels whose novice and casual win rates came closest to the "
            "curve's\n"
            "// targets with another draft than their weight chooses. Written by popcomb-levels tune.\n";
    for (const auto& [key, level] : mLevels) {
        // Compared with the weighted draft, not with the one read from chosen.txt, so earlier
        // choices stay in the table, also for levels outside the tuned range.
        if (level.chosen != level.weighted) {
            text << "{" << key.first << ", " << key.second << ", " << level.chosen << "},\n";
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Flushing before the test lets a failed open or write show in the result.
    return static_cast<bool>(out.flush());
}
