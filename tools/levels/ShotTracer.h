// ShotTracer: where a shot would go, followed step by step as the board moves a fired bubble (the
// same step, walls, contact distance and fit cells, read through the board's own look-ups): the
// cell it sticks in, the colour a liquid bubble gives it on the way, the air and coin bubbles it
// pops, a trap that swallows it, or the bubble an arrow hits.
#pragma once

#include <vector>

#include "board/BubbleType.h"
#include "board/Pos.h"
#include "engine/base/Vec2.h"

class BubbleMap;

struct ShotTrace {
    enum class End { Sticks, Hits, Trapped, Leaves };
    End end = End::Leaves;
    // Sticks: the landing cell; Hits: the cell of the bubble an arrow hits.
    Pos cell;
    // The kind that lands, after any liquid on the way.
    BubbleType lands = None;
    int popped = 0;
};

class ShotTracer {
public:
    // Steps followed before a shot counts as leaving (a shot crosses the board in far fewer).
    static constexpr int kMaxSteps = 600;

    explicit ShotTracer(BubbleMap* board);

    ShotTrace trace(const engine::Vec2& aimPoint, BubbleType shooter) const;

private:
    bool touchesAround(const Pos& cell, const engine::Vec2& at, ShotTrace& trace) const;
    // What the bubble in `cell`, met one step ahead, does to the shot: true when it stops there.
    bool stopsAhead(const Pos& cell, ShotTrace& trace) const;
    bool passesThrough(const Pos& cell, ShotTrace& trace) const;
    void pop(const Pos& cell) const;
    // An occupied visible cell the traced shot has not popped or dropped.
    bool standsAt(const Pos& cell) const;
    ShotTrace traceArrow(engine::Vec2 at, const engine::Vec2& step) const;

    BubbleMap* mBoard;
    float mLayerY;
    int mMinRow;
    int mMaxRow;
    // Bubbles popped by the traced shot and those that fell with them (gone for the rest of its way).
    mutable std::vector<Pos> mPopped;
};
