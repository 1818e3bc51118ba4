/*
 * Gives the win rate aimed at for a level: 1 through the opening levels, then a straight line down
 * to the last level, shifted for breathers and set pieces.
 */
#include "levels/CurveTarget.h"

#include "levels/CurveGoals.h"
#include "levels/LevelCheck.h"
#include "levels/LevelsCommand.h"

namespace {

struct Line {
    double first; // after the opening levels
    double last;  // at the last level
    double breather;
};

constexpr Line kNovice{0.93, 0.36, 0.12};
constexpr Line kCasual{0.99, 0.64, 0.06};
constexpr double kSetPiece = -0.03;

} // namespace

double CurveTarget::of(const std::string& player, int level) {
    if (player != "novice" && player != "casual") {
        return 1.0;
    }
    if (level <= LevelCheck::kOpeningLevels) {
        return 1.0;
    }
    const Line& line = player == "novice" ? kNovice : kCasual;
    // t is 0 just after the opening and 1 at the last level; a last level divisible by 25 thus
    // aims at 0.36 - 0.03 = 0.33 for the novice.
    const double t = static_cast<double>(level - LevelCheck::kOpeningLevels - 1) /
                     (LevelsCommand::kLevels - LevelCheck::kOpeningLevels - 1);
    double target = line.first + (line.last - line.first) * t;
    if (CurveGoals::isBreather(level)) {
        target += line.breather;
    } else if (level % CurveGoals::kBlock == 0) {
        target += kSetPiece;
    }
    return target < 1.0 ? target : 1.0;
}
