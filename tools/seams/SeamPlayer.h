// SeamPlayer: plays one run of the real game from its first frame: moves a player makes to get on
// (shots, dialog buttons, menu rows), and, each time something starts running, another input fired
// at a random frame inside it. Checks the invariants after every frame and stops at the first break.
// A replay plays a given script instead and checks the same.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/BubbleType.h"
#include "engine/base/Vec2.h"
#include "seams/Hand.h"
#include "seams/RunPlan.h"
#include "seams/RunningThings.h"
#include "seams/SeamInvariants.h"

namespace engine::testing {
class HeadlessHarness;
}
class ShotPlanner;

class SeamPlayer {
public:
    // Script lines also go to `lines` as they are delivered (a crash keeps what came before it).
    SeamPlayer(engine::testing::HeadlessHarness& harness, const RunPlan& plan, std::FILE* lines);
    ~SeamPlayer();

    RunOutcome play();

private:
    struct Timed {
        std::string input;
    };

    void plan(long frame);
    void planTimed(long frame);
    void planProgress(long frame);
    std::string progressContext() const;
    void progress(long frame);
    void turn(long frame);
    void shoot(long frame, bool planned);
    void fire(long frame, const std::string& input);
    bool tapButton(long frame, const std::string& name);
    void tapAt(long frame, const engine::Vec2& point);
    void queueReplay(long frame);
    void noteCoverage();
    long guessLength(const std::string& thing) const;
    engine::Vec2 randomAimPoint();
    int uniform(int low, int high);
    bool chance(double p);

    engine::testing::HeadlessHarness& mHarness;
    RunPlan mPlan;
    std::FILE* mLines;
    std::mt19937_64 mRandom;
    Hand mHand;
    RunningThings mRunning;
    SeamInvariants mInvariants;
    RunOutcome mOutcome;
    std::unique_ptr<ShotPlanner> mPlanner;
    double mPlannedShare;
    std::multimap<long, Timed> mTimed;
    std::string mProgressContext;
    long mProgressAt = -1;
    int mProgressDone = 0;
    BubbleType mShotKind = None;
    std::map<std::string, engine::Vec2> mLastSeen;
    size_t mReplayNext = 0;
    size_t mLinesWritten = 0;
};
