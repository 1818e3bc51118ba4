// A board cell: row 0 is the top row, column 0 the leftmost cell.
#pragma once

#include <cstdint>

struct Pos {
    int32_t row = 0;
    int32_t col = 0;

    Pos() = default;
    Pos(int32_t r, int32_t c) : row(r), col(c) {}

    bool operator==(const Pos& other) const { return row == other.row && col == other.col; }
    bool operator!=(const Pos& other) const { return !(*this == other); }
};
