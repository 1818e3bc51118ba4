// ShotScorer: how good a landing is for the bot, read from the board as it stands: the group a shot
// would complete, the bubbles that would then no longer hang, a key beside the cell, a trap that
// would swallow the shot.
#pragma once

#include <vector>

#include "board/BubbleType.h"
#include "board/Pos.h"
#include "engine/base/Vec2.h"

class BubbleMap;

class ShotScorer {
public:
    static constexpr double kWin = 100000.0;

    explicit ShotScorer(BubbleMap* board);

    // A bubble of kind `shooter` sticking in `cell`; `aimPoint` matters for the rocket only.
    double score(const Pos& cell, BubbleType shooter, const engine::Vec2& aimPoint) const;

private:
    double colourShot(const Pos& cell, int colour) const;
    double colourfulShot(const Pos& cell) const;
    double bombShot(const Pos& cell) const;
    double rocketShot(const engine::Vec2& aimPoint) const;
    double placement(const Pos& cell) const;
    // The cells of `colour` connected to `cell` (colourful bubbles join any colour); `cell` excluded.
    std::vector<Pos> groupAround(const Pos& cell, int colour) const;
    // Bubbles that no longer reach row 0 once `gone` has left the board.
    int dropsWithout(const std::vector<Pos>& gone) const;
    bool touchesKind(const Pos& cell, BubbleType kind) const;
    int keyDistance(const Pos& cell) const;
    BubbleType kindAt(const Pos& cell) const;
    std::vector<Pos> neighbours(const Pos& cell) const;

    BubbleMap* mBoard;
    int mTotalRows;
    int mMinRow;
    std::vector<Pos> mKeys;
};
