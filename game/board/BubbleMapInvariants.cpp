// What must hold of a board at rest: the checks tests and the seam hunter run after a settled turn.
#include "board/BubbleMap.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/CollisionManager.h"

namespace {

// Reads a board without changing it and tells whether it has come to rest and whether its records
// agree. The seating check compares three of them: the index, the children of the bubble layer and
// the occupancy grid. It walks the index first and collects the cells and bubbles met there, then
// uses those sets to find layer bubbles and occupied cells that the index does not know. Faults
// come back as text, in the order they are met.
std::string cellText(const Pos& pos) {
    return "(" + std::to_string(pos.row) + ", " + std::to_string(pos.col) + ")";
}

// Actions other than the idle spin.
size_t movesRunningOn(Bubble* bubble) {
    const size_t running = bubble->getNumberOfRunningActions();
    // The spin counts as a running action, so it is taken off: a spinning bubble that also scales
    // reports 2 and gives 1. The test for running > 0 keeps the unsigned count from wrapping.
    return bubble->getActionByTag(Bubble::kSpinActionTag) != nullptr && running > 0 ? running - 1 : running;
}

} // namespace

bool BubbleMap::isBoardAtRest() const {
    if (mBubbleLayer == nullptr) {
        return true;
    }
    // Only a world-2 frame update steps the upward glide; elsewhere a glide left on moves nothing.
    const bool gliding = mGameType == World2 && mBubbleLayer->isBackActionOn() && !isFinalState(mState);
    if (mBubbleLayer->getNumberOfRunningActions() > 0 || gliding || mBubbleLayer->getTrapMoveCount() > 0 ||
        _fillPending > 0 || _strikesPending > 0) {
        return false;
    }
    for (const BubbleIndex::Entry& entry : mBubbles) {
        // Only indexed bubbles are asked, so one waiting for its burst or falling does not hold
        // the board back.
        if (movesRunningOn(entry.bubble) > 0) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> BubbleMap::findSeatingFaults(float tolerance) const {
    std::vector<std::string> faults;
    if (mBubbleLayer == nullptr || mCollisionManager == nullptr) {
        return faults;
    }
    std::set<std::pair<int, int>> indexed;
    std::set<const Bubble*> seen;
    for (const BubbleIndex::Entry& entry : mBubbles) {
        const Bubble* bubble = entry.bubble;
        const std::string at = cellText(entry.pos);
        if (!indexed.insert({entry.pos.row, entry.pos.col}).second) {
            faults.push_back("cell " + at + " holds two bubbles");
        }
        // The pointer goes into seen before the cell checks, so a bubble with a wrong cell is not
        // reported again as unindexed.
        if (!seen.insert(bubble).second) {
            faults.push_back("the bubble of cell " + at + " is indexed twice");
        }
        if (bubble->getPos() != entry.pos) {
            faults.push_back("the bubble indexed at " + at + " says it sits at " +
                             cellText(bubble->getPos()));
        }
        if (bubble->getParent() != mBubbleLayer) {
            faults.push_back("the bubble of cell " + at + " is not in the bubble layer");
        }
        // Rows differ in length, so the column limit is asked per row. A cell outside the grid has
        // no mark or position to compare, hence the skip.
        if (entry.pos.row < 0 || entry.pos.row >= mBubbleLayer->getRowCount() || entry.pos.col < 0 ||
            entry.pos.col >= columnsInRow(entry.pos.row)) {
            faults.push_back("cell " + at + " lies outside the grid");
            continue;
        }
        if (mCollisionManager->get(entry.pos) != CollisionManager::kOccupied) {
            faults.push_back("cell " + at + " holds a bubble but is not marked occupied");
        }
        const engine::Vec2 cell = mBubbleLayer->getRowColumnPosition(entry.pos.row, entry.pos.col);
        const float dx = bubble->getPositionX() - cell.x;
        const float dy = bubble->getPositionY() - cell.y;
        // The offset is a straight distance in layer coordinates: 3 across and 4 up make 5, a
        // fault at tolerance 4 but not at 5.
        if (std::sqrt(dx * dx + dy * dy) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, " is %.2f, %.2f points off its cell", dx, dy);
            faults.push_back("the bubble of cell " + at + text);
        }
    }
    // Nothing else in the layer looks like a bubble of the board: a bubble there is indexed, flying
    // or on its way out (a delayed burst or a fall).
    for (engine::Node* child : mBubbleLayer->getChildren()) {
        auto* bubble = dynamic_cast<Bubble*>(child);
        if (bubble != nullptr && !seen.count(bubble) && !mDetachedBubbles.count(bubble) &&
            bubble->getTag() != kFlyingBubbleTag) {
            char text[128];
            std::snprintf(text, sizeof text, "a bubble at %.1f, %.1f in the layer is not indexed",
                          bubble->getPositionX(), bubble->getPositionY());
            faults.push_back(text);
        }
    }
    // The opposite direction of the occupancy check above: a mark left behind after its bubble is
    // gone shows up here.
    for (int row = 0; row < mCollisionManager->getRowCount(); ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (mCollisionManager->get(row, col) == CollisionManager::kOccupied &&
                !indexed.count({row, col})) {
                faults.push_back("cell " + cellText(Pos(row, col)) +
                                 " is marked occupied but holds no bubble");
            }
        }
    }
    return faults;
}
