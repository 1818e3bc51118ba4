/*
 * Collects connected cells of the running board by flood fill. A fill starts from the cells
 * already in its list and walks the list by index while appending to it, so the list is both queue
 * and result, and the fill ends when the index catches up with the size. A hash set beside the
 * list keeps cells from entering twice. The colour fills differ only in the rule they pass to
 * floodByRule(), while getConnectBall() looks at occupancy alone.
 */
#include "matching/SameBubbles.h"

#include <algorithm>
#include <unordered_set>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"
#include "engine/base/Log.h"

namespace {

constexpr int kNeighbourCount = 6;

BubbleMap* runningBoard() {
    return Game::_globalGame != nullptr ? Game::_globalGame->getBubbleMap() : nullptr;
}

// The row takes the high 32 bits and the column the low ones. The cast to unsigned 32 bits keeps a
// negative column from spilling into the row: row 1, column -1 gives 0x00000001FFFFFFFF.
uint64_t keyOf(const Pos& pos) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pos.row)) << 32) | static_cast<uint32_t>(pos.col);
}

// Membership of a list being filled, so a fill over a full board stays linear.
class ListMembers {
public:
    // Cells that are in the list beforehand count as members, so they are not appended again. The
    // list must then grow only through append(), or the set falls behind.
    explicit ListMembers(const std::vector<Pos>& list) {
        for (const Pos& pos : list) {
            mKeys.insert(keyOf(pos));
        }
    }
    // Appends the cell when it is new to the list.
    void append(std::vector<Pos>& list, const Pos& pos) {
        if (mKeys.insert(keyOf(pos)).second) {
            list.push_back(pos);
        }
    }

private:
    std::unordered_set<uint64_t> mKeys;
};

// Despite the name, a cell passes when it holds a bubble and its row is not below the board's
// minimum index.
bool isOpenCell(BubbleMap* board, const Pos& pos) {
    return pos.row >= board->getMinRowIndex() &&
           board->getCollisionManager()->get(pos) == CollisionManager::kOccupied;
}

}  // namespace

void SameBubbles::add(std::vector<Pos>& list, int row, int col) {
    if (indexOf(list, row, col) < 0) {
        list.emplace_back(row, col);
    }
}

int SameBubbles::indexOf(const std::vector<Pos>& list, int row, int col) {
    const auto found = std::find(list.begin(), list.end(), Pos(row, col));
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void SameBubbles::addToHang(std::vector<Pos>& hang, const std::vector<Pos>& list) {
    ListMembers members(hang);
    for (const Pos& pos : list) {
        members.append(hang, pos);
    }
}

// The test gives the same answer both ways round. Two second types are not compared, so bubbles
// that share only those are not linked.
bool SameBubbles::isLinkedSame(const Bubble* inList, const Bubble* neighbour) {
    const int kind = inList->getType();
    const int other = neighbour->getType();
    return other == kind || neighbour->getSecondType() == kind || inList->getSecondType() == other;
}

// This rule works one way: a Colorful neighbour joins any bubble, but a Colorful bubble in the
// list brings in only what isLinkedSame() accepts. The fill therefore does not run on through it
// into other colours.
bool SameBubbles::isSameOrColorful(const Bubble* inList, const Bubble* neighbour) {
    return isLinkedSame(inList, neighbour) || neighbour->getType() == Colorful;
}

void SameBubbles::getSameBubbles(std::vector<Pos>& list, int row, int col) {
    add(list, row, col);
    getLinkedSameBubbles(list);
}

// The list may hold several cells already; the fill spreads from all of them.
void SameBubbles::getLinkedSameBubbles(std::vector<Pos>& list) {
    if (BubbleMap* board = runningBoard()) {
        floodByRule(board, list, &SameBubbles::isLinkedSame, __func__);
    }
}

void SameBubbles::getSameAndColorfulBubbles(std::vector<Pos>& list, int row, int col) {
    add(list, row, col);
    if (BubbleMap* board = runningBoard()) {
        floodByRule(board, list, &SameBubbles::isSameOrColorful, __func__);
    }
}

template <typename Rule>
void SameBubbles::floodByRule(BubbleMap* board, std::vector<Pos>& list, Rule matches, const char* caller) {
    ListMembers members(list);
    // The size is read again on each turn, because the loop body appends. An index is used since
    // growth may move the storage and would invalidate iterators.
    for (size_t i = 0; i < list.size(); ++i) {
        Bubble* bubble = board->findBubble(list[i]);
        if (bubble == nullptr) {
            engine::log("assert failed: %s:%d: no bubble at (%d, %d)", caller, __LINE__, list[i].row, list[i].col);
            // The cell stays in the list, but the fill does not spread from it.
            continue;
        }
        Bubble* around[kNeighbourCount];
        board->getAroundBubbles(around, list[i]);
        for (Bubble* neighbour : around) {
            if (neighbour != nullptr && matches(bubble, neighbour) && isOpenCell(board, neighbour->getPos())) {
                members.append(list, neighbour->getPos());
            }
        }
    }
}

// The start cell enters the list without a test of its occupancy; only its neighbours are tested.
void SameBubbles::getConnectBall(std::vector<Pos>& list, int row, int col) {
    add(list, row, col);
    BubbleMap* board = runningBoard();
    if (board == nullptr) {
        return;
    }
    ListMembers members(list);
    for (size_t i = 0; i < list.size(); ++i) {
        Pos around[kNeighbourCount];
        // The neighbours are copied out before anything is appended, so no reference into the list
        // is held while it grows.
        BubbleMap::getAroundPos(around, list[i].row, list[i].col);
        for (const Pos& pos : around) {
            if (isOpenCell(board, pos)) {
                members.append(list, pos);
            }
        }
    }
}
