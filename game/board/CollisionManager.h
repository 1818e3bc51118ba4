// The occupancy grid: for every cell, whether a bubble sits there.
#pragma once

#include <vector>

#include "board/Pos.h"

// Holds marks only, not bubbles, so whoever places or removes a bubble must update the grid as
// well.
class CollisionManager {
public:
    static constexpr int kFree = 0;
    static constexpr int kOccupied = 1;
    // Also returned by get() for a cell outside the grid, so it does not prove that a bubble was
    // ever there.
    static constexpr int kRemoved = -1;

    explicit CollisionManager(int rowCount);

    bool inside(int row, int col) const;
    bool add(int row, int col);
    bool add(const Pos& pos) { return add(pos.row, pos.col); }
    int get(int row, int col) const;
    int get(const Pos& pos) const { return get(pos.row, pos.col); }
    bool remove(int row, int col);
    bool remove(const Pos& pos) { return remove(pos.row, pos.col); }
    void updateRow(int rowCount);
    int getRowCount() const { return _rowCount; }

private:
    std::vector<std::vector<int>> _rows;
    // May be smaller than _rows.size() after the grid has been reduced.
    int _rowCount = 0;
};
