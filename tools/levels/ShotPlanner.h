// ShotPlanner: where the bot aims. Every candidate direction is traced by the board's own preview
// (with aim assist it runs to the cell where the shot sticks); the cell is then scored for the
// current and the next bubble by what would burst or drop there.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "board/BubbleType.h"
#include "board/Pos.h"
#include "engine/base/Vec2.h"

class BubbleMap;
namespace engine::testing {
class HeadlessHarness;
}

struct ShotChoice {
    engine::Vec2 aimPoint{0.0f, 0.0f};
    // Swap the launcher bubbles before firing.
    bool exchange = false;
    Pos cell;
    double score = 0.0;
};

class ShotPlanner {
public:
    // Directions tried per shot, evenly spread over the aim band.
    static constexpr int kCandidates = 121;
    static constexpr float kLowestAngle = 34.0f;
    static constexpr float kHighestAngle = 146.0f;

    ShotPlanner(engine::testing::HeadlessHarness& harness, uint64_t seed);

    // Traces every candidate with a touch held down; the touch stays down for `fire`.
    ShotChoice choose(BubbleMap* board);
    // Exchanges if asked, aims at the choice and releases the touch.
    void fire(BubbleMap* board, const ShotChoice& choice);

    // A point inside the aim band in the direction `degrees` from the launcher's base.
    static engine::Vec2 aimPointFor(float degrees);

private:
    Pos traceCell(BubbleMap* board, const engine::Vec2& aimPoint);
    double scoreFor(BubbleMap* board, const Pos& cell, const engine::Vec2& aimPoint,
                    BubbleType shooter) const;

    engine::testing::HeadlessHarness& mHarness;
    std::mt19937_64 mRandom;
};
