// Look-ups of the board model: cells, neighbours, the index and the row indexes.
#include "board/BubbleMap.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/CollisionManager.h"

namespace {

constexpr int kNeighbourCount = 6;

}  // namespace

Bubble* BubbleMap::findBubble(int row, int col) const {
    return mBubbles.find(Pos(row, col));
}

bool BubbleMap::isValidPos(const Pos& pos) const {
    return pos.row >= 0 && pos.row < mTotalRows && pos.col >= 0 && pos.col < columnsInRow(pos.row);
}

bool BubbleMap::posInVector(const std::vector<Pos>& cells, const Pos& pos) {
    return std::find(cells.begin(), cells.end(), pos) != cells.end();
}

// The cells come out as left, upper left, upper right, right, lower left, lower right. Rows are
// staggered, so the columns above and below depend on the row's parity: (2,3) has (1,2) and (1,3)
// above it, while (3,3) has (2,3) and (2,4). Nothing is clipped to the board, so edge cells yield
// positions outside it.
void BubbleMap::getAroundPos(Pos* out, int row, int col) {
    const int even = row % 2 == 0 ? 1 : 0;
    const int odd = 1 - even;
    out[0] = Pos(row, col - 1);
    out[1] = Pos(row - 1, col - even);
    out[2] = Pos(row - 1, col + odd);
    out[3] = Pos(row, col + 1);
    out[4] = Pos(row + 1, col - even);
    out[5] = Pos(row + 1, col + odd);
}

void BubbleMap::getAroundBubbles(Bubble** out, int row, int col) const {
    Pos around[kNeighbourCount];
    getAroundPos(around, row, col);
    for (int i = 0; i < kNeighbourCount; ++i) {
        out[i] = findBubble(around[i]);
    }
}

// Scans upwards from the last row, so the first occupied cell met gives the answer. An empty board
// leaves the index at 0.
void BubbleMap::computeMaxRowIndex() {
    mMaxRowIndex = 0;
    if (mCollisionManager == nullptr) {
        return;
    }
    for (int row = mTotalRows - 1; row >= 0; --row) {
        for (int col = 0; col < kEvenRowColumns; ++col) {
            if (mCollisionManager->get(row, col) == CollisionManager::kOccupied) {
                mMaxRowIndex = row;
                return;
            }
        }
    }
}

void BubbleMap::computeMinRowIndex() {
    mMinRowIndex = 0;
    if (mCollisionManager == nullptr || mBubbleLayer == nullptr) {
        return;
    }
    const float layerY = mBubbleLayer->getPositionY();
    for (int row = 0; row < mTotalRows; ++row) {
        for (int col = 0; col < kEvenRowColumns; ++col) {
            if (mCollisionManager->get(row, col) != CollisionManager::kOccupied) {
                continue;
            }
            Bubble* bubble = findBubble(row, col);
            if (bubble == nullptr) {
                continue;
            }
            // The bubble's lower edge is still at or above the top of the board, so it is wholly
            // out of view. One such bubble settles the row and the search moves on to the next one
            // down.
            if (layerY + bubble->getPositionY() - kBubbleRadius >= kBoardTop) {
                break;
            }
            mMinRowIndex = row;
            return;
        }
    }
}

bool BubbleMap::addBubbleToIndex(const Pos& pos, Bubble* bubble) {
    return mBubbles.add(pos, bubble);
}

// The entry is found through the bubble's own position, so that must still be the cell it was
// indexed under.
bool BubbleMap::removeBubbleFromIndex(Bubble* bubble) {
    return mBubbles.remove(bubble->getPos());
}
