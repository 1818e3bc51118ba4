// ShotScorer: how good a landing is for the bot, read from the board as it stands: the group a shot
// would complete, the bubbles that would then no longer hang, a key beside the cell, a trap that
// would swallow the shot.
#pragma once

#include <vector>

#include "board/BubbleType.h"
#include "board/Pos.h"
#include "engine/base/Vec2.h"
#include "levels/ShotTracer.h"

class BubbleMap;

class ShotScorer {
public:
    static constexpr double kWin = 100000.0;

    explicit ShotScorer(BubbleMap* board);

    // A traced shot.
    double score(const ShotTrace& trace) const;
    // A rocket never flies: it sweeps its lane toward the aim point at once.
    double rocketShot(const engine::Vec2& aimPoint) const;

private:
    double colourShot(const Pos& cell, int colour) const;
    double colourfulShot(const Pos& cell) const;
    double bombShot(const Pos& cell) const;
    double landing(const Pos& cell, BubbleType kind) const;
    double placement(const Pos& cell) const;
    // The cells of `colour` connected to `cell` (colourful bubbles join any colour); `cell` excluded.
    std::vector<Pos> groupAround(const Pos& cell, int colour) const;
    struct Fall {
        int drops = 0;
        bool keyLost = false;
    };
    // What bursting `gone` is worth.
    double clearing(const std::vector<Pos>& gone) const;
    // The bubbles that no longer reach row 0 once `gone` has left the board, and whether a key goes.
    Fall fallWithout(const std::vector<Pos>& gone) const;
    bool touchesKind(const Pos& cell, BubbleType kind) const;
    int keyDistance(const Pos& cell) const;
    BubbleType kindAt(const Pos& cell) const;
    std::vector<Pos> neighbours(const Pos& cell) const;

    BubbleMap* mBoard;
    int mTotalRows;
    int mMinRow;
    std::vector<Pos> mKeys;
};
