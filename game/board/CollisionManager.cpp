/*
 * Stores one mark per cell and checks the bounds on each access, so a cell outside the grid reads
 * as kRemoved and cannot be written.
 */
#include "board/CollisionManager.h"

#include "board/BoardGeometry.h"

CollisionManager::CollisionManager(int rowCount) {
    updateRow(rowCount);
}

bool CollisionManager::inside(int row, int col) const {
    return row >= 0 && row < _rowCount && col >= 0 && col < kEvenRowColumns;
}

bool CollisionManager::add(int row, int col) {
    if (!inside(row, col)) {
        return false;
    }
    _rows[row][col] = kOccupied;
    return true;
}

int CollisionManager::get(int row, int col) const {
    return inside(row, col) ? _rows[row][col] : kRemoved;
}

bool CollisionManager::remove(int row, int col) {
    if (!inside(row, col)) {
        return false;
    }
    _rows[row][col] = kRemoved;
    return true;
}

// Rows are only ever added to the storage. A smaller count hides the rows beyond it, and their
// marks reappear if the count grows again.
void CollisionManager::updateRow(int rowCount) {
    while (static_cast<int>(_rows.size()) < rowCount) {
        _rows.emplace_back(kEvenRowColumns, kFree);
    }
    _rowCount = rowCount < 0 ? 0 : rowCount;
}
