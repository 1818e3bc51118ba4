// ShotPlanner: where the bot aims. Every candidate direction is traced the way the board moves a
// shot, for the current and for the next bubble, and the outcome is scored by what would burst or
// drop; the best is fired by touch, after an exchange when the next bubble does better (for a
// player who exchanges).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "board/Pos.h"
#include "engine/base/Vec2.h"
#include "levels/PlayerProfile.h"

class BubbleMap;
namespace engine::testing {
class HeadlessHarness;
}

struct ShotChoice {
    // The direction from the launcher's base, in degrees (90 straight up).
    float degrees = 90.0f;
    // Swap the launcher bubbles before firing.
    bool exchange = false;
    // Where the traced shot sticks (or what an arrow hits).
    Pos cell;
    double score = 0.0;
};

class ShotPlanner {
public:
    static constexpr float kLowestAngle = 34.0f;
    static constexpr float kHighestAngle = 146.0f;

    ShotPlanner(engine::testing::HeadlessHarness& harness, const PlayerProfile& player, uint64_t seed);

    ShotChoice choose(BubbleMap* board);
    // Exchanges if asked, touches the aim point and lets go; the finger misses the chosen direction
    // by a little, as a player's does.
    void fire(BubbleMap* board, const ShotChoice& choice);

    // A point inside the aim band in the direction `degrees` from the launcher's base.
    static engine::Vec2 aimPointFor(float degrees);

private:
    engine::testing::HeadlessHarness& mHarness;
    PlayerProfile mPlayer;
    std::mt19937_64 mRandom;
};
