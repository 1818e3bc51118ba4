/*
 * Gives a shot a number the planner can compare. score sorts traced shots by how they ended; a
 * shot that sticks goes on to landing, which adds the worth of the cell to what the bubble's kind
 * would clear there. Colour groups, bombs, arrows and rockets all end in clearing, which counts
 * the cells removed and asks fallWithout what would drop after them. The board is only read, and
 * the keys and the top visible row are noted at construction, so a scorer is valid for one state
 * of the board.
 */
#include "levels/ShotScorer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"

namespace {

// The weights matter relative to each other: a drop beats a burst, losing a key outweighs ordinary
// clearing, and kWin stands above them all.
constexpr double kPerBurst = 10.0;
constexpr double kPerDrop = 14.0;
constexpr double kPerSameNeighbour = 3.0;
constexpr double kPerRowDown = 0.4;
constexpr double kTrapPenalty = 60.0;
constexpr double kWasted = 5.0;
constexpr double kPerPop = 2.0;
constexpr double kKeyPull = 30.0;
constexpr double kKeyLoss = 10000.0;
constexpr int kMagicKeyMargin = 4;
// The radius is added so that a bubble counts as soon as its edge reaches the lane, though the
// test uses its centre.
constexpr float kRocketHalfWidth = 75.0f + kBubbleRadius;

// Row in the high half, column in the low. The casts through uint32_t stop a negative column from
// spreading its sign into the row.
uint64_t keyOf(const Pos& p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.row)) << 32) | static_cast<uint32_t>(p.col);
}

// Steps between two cells of the honeycomb (odd rows sit half a cell to the right).
int cellDistance(const Pos& a, const Pos& b) {
    // Removes the half-cell shift so that straight steps can be counted. From row 0, column 0 to
    // row 2, column 1, both shifted columns are 0 and the rows differ by 2, so the distance is 2.
    const int ax = a.col - (a.row - (a.row & 1)) / 2;
    const int bx = b.col - (b.row - (b.row & 1)) / 2;
    const int dx = ax - bx;
    const int dz = a.row - b.row;
    return std::max({std::abs(dx), std::abs(dz), std::abs(dx + dz)});
}

} // namespace

ShotScorer::ShotScorer(BubbleMap* board)
    : mBoard(board), mTotalRows(board->getTotalRows()), mMinRow(board->getMinRowIndex()) {
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        if (entry.bubble->getType() == Key) {
            mKeys.push_back(entry.pos);
        }
    }
}

double ShotScorer::score(const ShotTrace& trace) const {
    switch (trace.end) {
    case ShotTrace::End::Leaves:
        return -kWasted;
    case ShotTrace::End::Trapped:
        return -kTrapPenalty;
    case ShotTrace::End::Hits:
        // For an arrow the cell is the bubble it hit, not a place to land, so that bubble itself
        // is what goes.
        return kindAt(trace.cell) == Key ? kWin : clearing({trace.cell});
    case ShotTrace::End::Sticks:
        break;
    }
    // Uses the kind the shot has on landing, which a liquid may have changed on the way.
    return landing(trace.cell, trace.lands) + trace.popped * kPerPop;
}

double ShotScorer::landing(const Pos& cell, BubbleType kind) const {
    // Comes before the kinds because touching a key counts as a win for any of them. Taking off
    // the row prefers the higher cell: row 5 gives 99995.
    if (touchesKind(cell, Key)) {
        return kWin - cell.row;
    }
    const double value = placement(cell);
    if (isColorType(kind)) {
        return value + colourShot(cell, colorOf(kind));
    }
    switch (kind) {
    case Colorful:
        return value + colourfulShot(cell);
    case Bomb:
        return value + bombShot(cell);
    // Takes every kind without a case of its own. Four occupied neighbours add 12; in World2 a key
    // within 4 steps costs 10000.
    default:
        // Magic strikes further than the bot looks: where the board is thickest, away from a key that
        // must not fall.
        return value + static_cast<double>(neighbours(cell).size()) * kPerSameNeighbour -
               (mBoard->getGameType() == World2 && keyDistance(cell) <= kMagicKeyMargin ? kKeyLoss : 0.0);
    }
}

double ShotScorer::colourShot(const Pos& cell, int colour) const {
    std::vector<Pos> group = groupAround(cell, colour);
    // The group leaves out the shot itself, hence the + 1: two matching bubbles are enough to
    // burst and are worth 20 before drops, while a single one is worth 3.
    if (group.size() + 1 < 3) {
        return static_cast<double>(group.size()) * kPerSameNeighbour;
    }
    return clearing(group);
}

double ShotScorer::colourfulShot(const Pos& cell) const {
    double best = 0.0;
    // The shot may stand for any colour, so the one that pays best counts.
    for (int colour = 1; colour <= 7; ++colour) {
        best = std::max(best, colourShot(cell, colour));
    }
    return best;
}

double ShotScorer::bombShot(const Pos& cell) const {
    Bubble* around[18];
    mBoard->getBombAroundBubbles(around, cell.row, cell.col);
    std::vector<Pos> gone;
    for (Bubble* bubble : around) {
        if (bubble != nullptr) {
            gone.push_back(bubble->getPos());
        }
    }
    return clearing(gone);
}

double ShotScorer::rocketShot(const engine::Vec2& aimPoint) const {
    const engine::Vec2 from = mBoard->getLauncherPosition();
    const float length = std::hypot(aimPoint.x - from.x, aimPoint.y - from.y);
    if (length <= 0.0f) {
        return 0.0;
    }
    const float ux = (aimPoint.x - from.x) / length;
    const float uy = (aimPoint.y - from.y) / length;
    const float layerY = mBoard->getBubbleLayer()->getPositionY();
    std::vector<Pos> gone;
    for (const BubbleIndex::Entry& entry : mBoard->getBubbleIndex()) {
        const float dx = entry.bubble->getPositionX() - from.x;
        // Bubble positions are relative to the layer, so its height is added to compare them with
        // the launcher.
        const float dy = entry.bubble->getPositionY() + layerY - from.y;
        // The first test is the distance sideways from the line, the second keeps what lies ahead.
        // Aiming straight up, (ux, uy) is (0, 1) and they reduce to |dx| and dy.
        if (std::fabs(dx * uy - dy * ux) <= kRocketHalfWidth && dx * ux + dy * uy > 0.0f) {
            gone.push_back(entry.pos);
        }
    }
    return clearing(gone);
}

double ShotScorer::clearing(const std::vector<Pos>& gone) const {
    const Fall fall = fallWithout(gone);
    // Two bubbles gone and three dropped give 2 * 10 + 3 * 14 = 62.
    return static_cast<double>(gone.size()) * kPerBurst + fall.drops * kPerDrop -
           (fall.keyLost ? kKeyLoss : 0.0);
}

double ShotScorer::placement(const Pos& cell) const {
    // Each row further down costs 0.4, while a key one step away adds 15 and one five steps away
    // adds 5.
    double value = -kPerRowDown * (cell.row - mMinRow);
    if (!mKeys.empty()) {
        value += kKeyPull / (1.0 + keyDistance(cell));
    }
    return value;
}

std::vector<Pos> ShotScorer::groupAround(const Pos& cell, int colour) const {
    std::vector<Pos> group;
    // The landing cell counts as seen from the start, so it never enters its own group.
    std::unordered_set<uint64_t> seen{keyOf(cell)};
    std::vector<Pos> open{cell};
    while (!open.empty()) {
        const Pos at = open.back();
        open.pop_back();
        for (const Pos& next : neighbours(at)) {
            const BubbleType kind = kindAt(next);
            const bool joins = kind == Colorful || (isColorType(kind) && colorOf(kind) == colour);
            if (joins && seen.insert(keyOf(next)).second) {
                group.push_back(next);
                open.push_back(next);
            }
        }
    }
    return group;
}

ShotScorer::Fall ShotScorer::fallWithout(const std::vector<Pos>& gone) const {
    // A set, so that a cell listed twice in gone is subtracted once.
    std::unordered_set<uint64_t> removed;
    for (const Pos& p : gone) {
        removed.insert(keyOf(p));
    }
    std::unordered_set<uint64_t> held;
    std::vector<Pos> open;
    // Starts from the bubbles left in row 0 and spreads through touching ones; whatever is not
    // reached hangs on nothing.
    for (const BubbleIndex::Entry& entry : mBoard->getBubbleIndex()) {
        if (entry.pos.row == 0 && removed.count(keyOf(entry.pos)) == 0 &&
            held.insert(keyOf(entry.pos)).second) {
            open.push_back(entry.pos);
        }
    }
    while (!open.empty()) {
        const Pos at = open.back();
        open.pop_back();
        for (const Pos& next : neighbours(at)) {
            if (removed.count(keyOf(next)) == 0 && held.insert(keyOf(next)).second) {
                open.push_back(next);
            }
        }
    }
    Fall fall;
    const int total = static_cast<int>(mBoard->getBubbleIndex().size());
    // With 40 bubbles, 3 removed and 30 still held, 7 drop.
    fall.drops = std::max(0, total - static_cast<int>(held.size()) - static_cast<int>(removed.size()));
    // Losing a key matters where it is the only way to win.
    fall.keyLost =
        mBoard->getGameType() == World2 &&
        std::any_of(mKeys.begin(), mKeys.end(), [&](const Pos& key) { return held.count(keyOf(key)) == 0; });
    return fall;
}

bool ShotScorer::touchesKind(const Pos& cell, BubbleType kind) const {
    for (const Pos& next : neighbours(cell)) {
        // A key above the top visible row does not count.
        if (next.row >= mMinRow && kindAt(next) == kind) {
            return true;
        }
    }
    return false;
}

int ShotScorer::keyDistance(const Pos& cell) const {
    // Also the answer when there are no keys: 20 rows give 40, well beyond kMagicKeyMargin.
    int best = mTotalRows * 2;
    for (const Pos& key : mKeys) {
        best = std::min(best, cellDistance(cell, key));
    }
    return best;
}

BubbleType ShotScorer::kindAt(const Pos& cell) const {
    Bubble* bubble = mBoard->findBubble(cell);
    return bubble != nullptr ? bubble->getType() : None;
}

// The occupied neighbours of a cell.
std::vector<Pos> ShotScorer::neighbours(const Pos& cell) const {
    Pos around[6];
    BubbleMap::getAroundPos(around, cell.row, cell.col);
    std::vector<Pos> occupied;
    for (const Pos& p : around) {
        // The six positions may lie off the board, so validity is tested before the lookup.
        if (mBoard->isValidPos(p) && mBoard->findBubble(p) != nullptr) {
            occupied.push_back(p);
        }
    }
    return occupied;
}
