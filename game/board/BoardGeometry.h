// The honeycomb's measures, in points of the design space.
#pragma once

constexpr float kCellWidth = 63.0f;
constexpr float kBubbleRadius = 31.5f;
constexpr float kRowPitch = 54.559605f;
constexpr int kEvenRowColumns = 11;
constexpr int kOddRowColumns = 10;
constexpr float kOddRowShift = 31.5f;
constexpr float kEvenRowFirstX = 45.0f;
constexpr float kOddRowFirstX = 76.5f;
// Screen y of the bubble layer's top edge when the board is built, and the visibility line.
constexpr float kBoardTop = 1047.0f;
// Spare rows below a level's own rows, for the bubbles the player attaches.
constexpr int kSpareRows = 14;

inline int columnsInRow(int row) {
    return row % 2 == 0 ? kEvenRowColumns : kOddRowColumns;
}

// The layer's height for a board of `rowCount` rows.
inline float layerHeightForRows(int rowCount) {
    return (rowCount - 1) * kRowPitch + kCellWidth;
}
