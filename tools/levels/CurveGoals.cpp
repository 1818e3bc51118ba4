/*
 * Judges measured win rates against a player's goals, first level by level, then over blocks.
 * judge() indexes the rows by world and level, takes from levelVerdict() the first goal each level
 * misses, and lets the verdicts of blocks() fill only the rows that met their own. The maps'
 * order, world then level, is what makes stepping to a neighbour or to the previous block
 * possible. The index points into the rows, so the vector must not grow or be reordered while it
 * is in use.
 */
#include "levels/CurveGoals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "levels/LevelsCommand.h"

namespace {

using LevelKey = std::pair<int, int>;
using ByLevel = std::map<LevelKey, const LevelRow*>;

ByLevel indexOf(const std::vector<LevelRow>& rows) {
    ByLevel byLevel;
    for (const LevelRow& row : rows) {
        byLevel[{row.world, row.level}] = &row;
    }
    return byLevel;
}

// The mean win rate of levels first..first+count-1, or nothing unless every one of them was played.
std::optional<double> windowMean(const ByLevel& byLevel, int world, int first, int count) {
    double sum = 0.0;
    for (int level = first; level < first + count; ++level) {
        // A window that reaches back before level 1 finds no row and gives nothing: the 10 levels
        // before level 5 would start at -5.
        const auto found = byLevel.find({world, level});
        if (found == byLevel.end()) {
            return std::nullopt;
        }
        sum += found->second->winRate();
    }
    return sum / count;
}

// The nearest judged level on one side of `level`, or nothing at the end of the rows.
const LevelRow* neighbour(const std::map<LevelKey, const LevelRow*>& byLevel, const LevelRow& row, int step) {
    // `row` must be in the index, since the steps start from its place. From level 6 a step down
    // passes breather 5 and returns 4; unplayed levels have no entry and are passed too.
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
    for (LevelRow& row : rows) {
        row.goal.clear();
    }
    const ByLevel byLevel = indexOf(rows);
    std::vector<std::string> verdicts;
    for (const LevelRow& row : rows) {
        verdicts.push_back(levelVerdict(rows, byLevel, row, player));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].goal = verdicts[i];
    }
    for (const Block& block : blocks(rows, player)) {
        if (block.goal.empty()) {
            continue;
        }
        for (LevelRow& row : rows) {
            if (row.world == block.world && row.level >= block.first && row.level <= block.last &&
                row.goal.empty()) {
                row.goal = block.goal;
            }
        }
    }
}

std::vector<CurveGoals::Block> CurveGoals::blocks(const std::vector<LevelRow>& rows,
                                                  const std::string& player) {
    const int size = blockSize(player);
    std::map<LevelKey, std::pair<double, int>> sums; // (world, first level): sum of rates, levels
    for (const LevelRow& row : rows) {
        // Integer division finds the block's first level: with size 25, level 25 gives 24 / 25 *
        // 25 + 1 = 1 and level 26 gives 26.
        auto& sum = sums[{row.world, (row.level - 1) / size * size + 1}];
        sum.first += row.winRate();
        ++sum.second;
    }
    std::vector<Block> all;
    const Band band = lastBlockBand(player);
    for (const auto& [key, sum] : sums) {
        Block block;
        block.world = key.first;
        block.first = key.second;
        block.last = std::min(key.second + size - 1, LevelsCommand::kLevels);
        block.mean = sum.first / sum.second;
        // This counts rows, so it holds only when each level has a single row.
        block.complete = sum.second == block.last - block.first + 1;
        // Only a complete block directly before this one in the same world can be compared with;
        // after a gap the fall is not judged. The pointer must not be used after push_back(),
        // which may move the blocks.
        const Block* before = !all.empty() && all.back().world == block.world &&
                                      all.back().last + 1 == block.first && all.back().complete
                                  ? &all.back()
                                  : nullptr;
        // The first miss found is the one kept: a novice's last block that neither falls nor lies
        // in its band is named for not falling. An equal mean counts as not falling.
        if (!block.complete) {
            // judged once every level of it was played
        } else if (player == "expert" && block.mean < kExpertBlockRate) {
            block.goal = kBlockLow;
        } else if (player == "novice" && before != nullptr && block.mean >= before->mean) {
            block.goal = kNotFalling;
        } else if (block.last == LevelsCommand::kLevels && band.high > 0.0 &&
                   (block.mean < band.low || block.mean > band.high)) {
            block.goal = kLastBlockOff;
        }
        all.push_back(block);
    }
    return all;
}

double CurveGoals::floor(const std::string& player) {
    return player == "novice" ? kNoviceFloor : player == "casual" ? kCasualFloor : 0.0;
}

CurveGoals::Band CurveGoals::lastBlockBand(const std::string& player) {
    if (player == "novice") {
        return Band{0.25, 0.50};
    }
    if (player == "casual") {
        return Band{0.55, 0.80};
    }
    return Band{};
}

double CurveGoals::neighbourMean(const std::vector<LevelRow>& rows, const LevelRow& row) {
    const ByLevel byLevel = indexOf(rows);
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

std::string CurveGoals::levelVerdict(const std::vector<LevelRow>& rows, const ByLevel& byLevel,
                                     const LevelRow& row, const std::string& player) {
    // The order of the tests decides which goal is named when a level misses several.
    if (player == "expert" && row.wins == 0) {
        return kNeverWon;
    }
    if (player == "novice" && row.level <= LevelCheck::kOpeningLevels && row.winRate() < kOpeningWinRate) {
        return kOpeningMissed;
    }
    if (row.winRate() < floor(player)) {
        return kBelowFloor;
    }
    if (player == "novice") {
        const std::string verdict = dipVerdict(rows, row);
        if (!verdict.empty()) {
            return verdict;
        }
    }
    if (player != "expert" && isBreather(row.level)) {
        // Level 30 is held against the mean of levels 26 to 29: when that is 0.70, a rate of 0.64
        // is a miss and 0.66 is not.
        const std::optional<double> before =
            windowMean(byLevel, row.world, row.level - kBreatherRun, kBreatherRun);
        if (before && row.winRate() < *before - kBreatherSlack) {
            return kBreatherHarder;
        }
    }
    // The two windows meet at this level: for level 21 they are 11 to 20 and 21 to 30. The 1e-9
    // keeps rounding from turning a step of exactly 15 points into a miss.
    const std::optional<double> before = windowMean(byLevel, row.world, row.level - kWindow, kWindow);
    const std::optional<double> from = windowMean(byLevel, row.world, row.level, kWindow);
    if (before && from && std::abs(*from - *before) > kMaxWindowStep + 1e-9) {
        return kStep;
    }
    return "";
}

std::string CurveGoals::dipVerdict(const std::vector<LevelRow>& rows, const LevelRow& row) {
    if (isBreather(row.level)) {
        return "";
    }
    // With neighbours at 0.80 and 0.60 the mean is 0.70, so 0.44 is a dip and 0.46 is not. A mean
    // of -1 leaves nothing to compare with.
    const double mean = neighbourMean(rows, row);
    return mean >= 0.0 && row.winRate() < mean - kMaxDip ? kDip : "";
}
