/*
 * Picks the direction of one shot and plays it by touch. choose() sweeps evenly spaced angles, has
 * each outcome valued by ShotScorer and keeps the best as a ShotChoice; fire() turns that choice
 * into touches with an error added. Both draw from the one mRandom, so a seeded run repeats only
 * when the calls come in the same order.
 */
#include "levels/ShotPlanner.h"

#include <algorithm>
#include <cmath>

#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "engine/testing/HeadlessHarness.h"
#include "levels/ShotScorer.h"
#include "levels/ShotTracer.h"

namespace {

constexpr float kBaseX = 360.0f;
constexpr float kBaseY = 70.0f;
constexpr float kAimHeight = 630.0f;
constexpr float kAimHalfWidth = 355.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Ties between equal cells are broken by a little noise, so that seeded runs differ.
constexpr double kJitter = 1.0;
constexpr double kExchangeCost = 0.5;
// One of the exchange buttons over the launcher.
const engine::Vec2 kExchangeButton{360.0f, 140.0f};

BubbleType launcherKind(BubbleMap* board, int tag) {
    auto* bubble = static_cast<Bubble*>(board->getChildByTag(tag));
    return bubble != nullptr ? bubble->getType() : None;
}

} // namespace

ShotPlanner::ShotPlanner(engine::testing::HeadlessHarness& harness, const PlayerProfile& player,
                         uint64_t seed)
    : mHarness(harness), mPlayer(player), mRandom(seed) {}

// The ray from the base ends at the top or the side of the band, whichever is nearer. At 90
// degrees the cosine is practically zero, so the guard gives 630 and the point is (360, 700); at
// 34 degrees the side is nearer, 355 / 0.829 = 428, which gives about (715, 309).
engine::Vec2 ShotPlanner::aimPointFor(float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    const float reach =
        std::min(kAimHeight / s, std::fabs(c) > 1e-6f ? kAimHalfWidth / std::fabs(c) : kAimHeight);
    return engine::Vec2{kBaseX + reach * c, kBaseY + reach * s};
}

ShotChoice ShotPlanner::choose(BubbleMap* board) {
    const BubbleType current = launcherKind(board, BubbleMap::kCurrentBubbleTag);
    const BubbleType next =
        mPlayer.exchanges && board->canExchange() ? launcherKind(board, BubbleMap::kNextBubbleTag) : None;
    std::uniform_real_distribution<double> jitter(0.0, kJitter);
    const ShotScorer scorer(board);
    const ShotTracer tracer(board);
    auto consider = [&](BubbleType kind, float degrees, bool exchange, double bias, ShotChoice& best) {
        const engine::Vec2 aim = aimPointFor(degrees);
        const ShotTrace trace = kind == Rocket ? ShotTrace{} : tracer.trace(aim, kind);
        const double value = (kind == Rocket ? scorer.rocketShot(aim) : scorer.score(trace)) + bias;
        if (value > best.score) {
            best = ShotChoice{degrees, exchange, trace.cell, value};
        }
    };
    ShotChoice best;
    best.score = -1e18;
    // At least two, because the step divides by candidates - 1. With 25 the directions lie 112 /
    // 24 = 4.67 degrees apart, both ends of the range included.
    const int candidates = std::max(2, mPlayer.candidates);
    for (int i = 0; i < candidates; ++i) {
        const float degrees = kLowestAngle + (kHighestAngle - kLowestAngle) * i / (candidates - 1);
        const double noise = jitter(mRandom);
        consider(current, degrees, false, noise, best);
        // An equal kind would only repeat the same trace. Both kinds share one noise value, so at
        // equal worth the next bubble trails by kExchangeCost and no needless swap is made.
        if (next != None && next != current) {
            consider(next, degrees, true, noise - kExchangeCost, best);
        }
    }
    return best;
}

void ShotPlanner::fire(BubbleMap* board, const ShotChoice& choice) {
    if (choice.exchange) {
        // By touch, as a player swaps, so that a recorded win holds the swap too.
        mHarness.tap(kExchangeButton);
    }
    std::normal_distribution<float> error(0.0f, mPlayer.aimError);
    // The error may carry an edge shot out of the range that choose() sweeps, so the angle is
    // clamped back into it.
    const float degrees = std::clamp(choice.degrees + error(mRandom), kLowestAngle, kHighestAngle);
    const engine::Vec2 aim = aimPointFor(degrees);
    mHarness.touchDown(aim);
    board->updateRoute(0.0f);
    mHarness.touchUp(aim);
}
