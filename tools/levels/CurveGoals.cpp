#include "levels/CurveGoals.h"

#include <map>
#include <utility>

namespace {

using LevelKey = std::pair<int, int>;

// The nearest judged level on one side of `level`, or nothing at the end of the rows.
const LevelRow* neighbour(const std::map<LevelKey, const LevelRow*>& byLevel, const LevelRow& row, int step) {
    auto found = byLevel.find({row.world, row.level});
    for (;;) {
        if (step < 0) {
            if (found == byLevel.begin()) {
                return nullptr;
            }
            --found;
        } else if (++found == byLevel.end()) {
            return nullptr;
        }
        if (found->first.first != row.world) {
            return nullptr;
        }
        if (!CurveGoals::isBreather(found->first.second)) {
            return found->second;
        }
    }
}

} // namespace

void CurveGoals::judge(std::vector<LevelRow>& rows, const std::string& player) {
    judge(rows, player, Limits{});
}

void CurveGoals::judge(std::vector<LevelRow>& rows, const std::string& player, const Limits& limits) {
    for (LevelRow& row : rows) {
        row.goal.clear();
    }
    for (LevelRow& row : rows) {
        if (player == "novice") {
            row.goal = noviceVerdict(rows, row, limits);
        } else if (row.wins == 0) {
            row.goal = kNeverWon;
        }
    }
}

double CurveGoals::neighbourMean(const std::vector<LevelRow>& rows, const LevelRow& row) {
    std::map<LevelKey, const LevelRow*> byLevel;
    for (const LevelRow& other : rows) {
        byLevel[{other.world, other.level}] = &other;
    }
    double sum = 0.0;
    int count = 0;
    for (const LevelRow* side : {neighbour(byLevel, row, -1), neighbour(byLevel, row, +1)}) {
        if (side != nullptr) {
            sum += side->winRate();
            ++count;
        }
    }
    return count > 0 ? sum / count : -1.0;
}

std::string CurveGoals::noviceVerdict(const std::vector<LevelRow>& rows, const LevelRow& row,
                                      const Limits& limits) {
    if (row.level <= LevelCheck::kOpeningLevels && row.winRate() < limits.openingWinRate) {
        return kOpeningMissed;
    }
    if (isBreather(row.level)) {
        return "";
    }
    const double mean = neighbourMean(rows, row);
    return mean >= 0.0 && row.winRate() < mean - limits.maxDip ? kDip : "";
}
