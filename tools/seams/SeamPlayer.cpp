// SeamPlayer: one run's input and checks, frame by frame.
#include "seams/SeamPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "engine/testing/HeadlessHarness.h"
#include "levels/PlayerProfile.h"
#include "levels/ShotPlanner.h"
#include "menus/LevelLayer.h"
#include "seams/SceneLook.h"

namespace {

// Menu places a player touches (design points).
const engine::Vec2 kWorldCards[] = {{612.0f, 535.0f}, {387.0f, 760.0f}};
// Rows are laid out downwards: progress subtracts the pitch once per row, so row 0 is touched at y
// 1091 and row 2 at 1091 - 232 = 859.
const engine::Vec2 kFirstLevelRow{359.0f, 1091.0f};
constexpr float kLevelRowPitch = 116.0f;
// Places of the level's buttons, touched even while they are gone.
const std::map<std::string, engine::Vec2> kFixedButtons = {
    {"pause", {660.0f, 1125.0f}},  {"exchange", {360.0f, 70.0f}},    {"revive", {360.0f, 740.0f}},
    {"aim prop", {207.0f, 41.0f}}, {"push-up prop", {62.0f, 38.0f}},
};
// fire matches these words literally; any other word it gets is taken as a button name.
const std::vector<std::string> kFreeInputs = {"shot", "second finger", "back key", "random tap"};
// How long each thing usually runs, in frames, before the run has seen it end.
const std::map<std::string, long> kUsualLength = {
    {"flight", 50},         {"opening", 200},         {"ripple", 40},
    {"fill", 40},           {"trap sink", 40},        {"push", 30},
    {"lift", 60},           {"magic strikes", 90},    {"bursts and falls", 90},
    {"arrow mode", 300},    {"revive offer", 310},    {"win countdown", 150},
    {"fail countdown", 30}, {"page transition", 40},  {"launch pulse", 12},
    {"loading", 30},        {"dialog entrance", 240}, {"danger warning", 600},
};
// How many of a run's shots the level bot aims, by the run's seed: a strong player wins levels, a
// random one loses them (and meets the revive offer and the fail countdown).
constexpr double kPlannedShares[] = {0.9, 0.5, 0.0};
// Divides a thing's expected length into chances for an input: 300 frames give k = 0, 1 and 2 in
// planTimed, so up to three inputs.
constexpr long kFramesPerTimedInput = 120;
// A thing starting is followed by a timed input this often.
constexpr double kTimedChance = 0.6;

} // namespace

// The seed fixes the random stream, the planner and the share of planned shots, so equal plans
// make equal choices as long as the game behaves the same. The product wraps as unsigned
// arithmetic, and seed 0 still gives a start value of 1. The share goes by seed modulo 3: seed 4
// gets 0.5.
SeamPlayer::SeamPlayer(engine::testing::HeadlessHarness& harness, const RunPlan& plan, std::FILE* lines)
    : mHarness(harness), mPlan(plan), mLines(lines),
      mRandom(static_cast<uint64_t>(plan.seed) * 0x9E3779B97F4A7C15ull + 1),
      mPlanner(
          std::make_unique<ShotPlanner>(harness, PlayerProfile::expert(), static_cast<uint64_t>(plan.seed))),
      mPlannedShare(kPlannedShares[static_cast<size_t>(plan.seed) % std::size(kPlannedShares)]) {}

// Defined here, where ShotPlanner is a complete type; the unique_ptr cannot delete it from the
// header's forward declaration.
SeamPlayer::~SeamPlayer() = default;

// Both ends are included and low must not exceed high. Each draw advances the one shared
// generator, so adding, dropping or reordering draws changes what a given seed plays.
int SeamPlayer::uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(mRandom);
}

bool SeamPlayer::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(mRandom) < p;
}

engine::Vec2 SeamPlayer::randomAimPoint() {
    const float degrees =
        std::uniform_real_distribution<float>(ShotPlanner::kLowestAngle, ShotPlanner::kHighestAngle)(mRandom);
    return ShotPlanner::aimPointFor(degrees);
}

// Expected frames for a thing: 60 by default, the table's value if it has one, 90 for a name
// beginning with "landing". The longest run seen so far can only raise it: a flight seen lasting
// 72 frames counts as 72 instead of 50.
long SeamPlayer::guessLength(const std::string& thing) const {
    long length = 60;
    if (const auto usual = kUsualLength.find(thing); usual != kUsualLength.end())
        length = usual->second;
    if (thing.rfind("landing", 0) == 0)
        length = 90;
    if (const auto seen = mRunning.longest().find(thing); seen != mRunning.longest().end())
        length = std::max(length, seen->second);
    return length;
}

// With no finger free the tap is dropped, not put off.
void SeamPlayer::tapAt(long frame, const engine::Vec2& point) {
    const int finger = mHand.freeFinger();
    if (finger >= 0)
        mHand.tap(frame, finger, point, uniform(1, 3));
}

// Looks for the button on the screen first, then among the fixed places, then where it was last
// seen, so a tap can also land where a button has already gone. False means the name has no known
// place.
bool SeamPlayer::tapButton(long frame, const std::string& name) {
    for (const ButtonSpot& spot : SceneLook::buttons()) {
        if (spot.name == name) {
            tapAt(frame, spot.point);
            return true;
        }
    }
    if (const auto fixed = kFixedButtons.find(name); fixed != kFixedButtons.end()) {
        tapAt(frame, fixed->second);
        return true;
    }
    if (const auto last = mLastSeen.find(name); last != mLastSeen.end()) {
        tapAt(frame, last->second);
        return true;
    }
    return false;
}

void SeamPlayer::shoot(long frame, bool planned) {
    BubbleMap* board = SceneLook::runningBoard();
    const int finger = mHand.freeFinger();
    if (finger < 0)
        return;
    // Drawn even when a planned aim replaces it below, so it also serves as the aim when the board
    // is missing or not Ready.
    engine::Vec2 aim = randomAimPoint();
    if (planned && board != nullptr && board->getState() == Ready)
        aim = ShotPlanner::aimPointFor(mPlanner->choose(board).degrees);
    // Only a shot made while the board is Ready counts towards the plan's shot limit. Drags at
    // other times still go out, as input the game has to cope with. The bubble's kind is kept for
    // mRunning.observe, which play calls after the step.
    if (board != nullptr && board->getState() == Ready) {
        if (auto* current = dynamic_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag))) {
            mShotKind = current->getType();
            mOutcome.coverage.enterState(std::string("shot ") + bubbleKindInfo(mShotKind).name);
        }
        ++mOutcome.shots;
    }
    // A hold of 1 to 4 frames starts on the aim point itself; 5 to 10 frames start at another
    // random point and sweep to the aim.
    const int hold = uniform(1, 10);
    const engine::Vec2 from = hold > 4 ? randomAimPoint() : aim;
    mHand.drag(frame, finger, from, aim, hold);
}

// Records how far into each running thing the input falls before sending it, including input that
// is then dropped for want of a finger.
void SeamPlayer::fire(long frame, const std::string& input) {
    for (const std::string& thing : mRunning.now())
        mOutcome.coverage.fireInside(thing, input, frame - mRunning.startOf(thing));
    if (input == "shot") {
        shoot(frame, false);
    } else if (input == "second finger") {
        // Finger 1 is named outright instead of asking for a free one, and the tap is skipped
        // while that finger is down.
        if (!mHand.busy(1))
            mHand.tap(frame, 1, randomAimPoint(), uniform(1, 8));
    } else if (input == "back key") {
        mHand.backKey(frame);
    } else if (input == "random tap") {
        tapAt(frame, {static_cast<float>(uniform(0, 720)), static_cast<float>(uniform(0, 1280))});
    } else {
        tapButton(frame, input);
    }
}

// Plans extra inputs for whatever the last observe reported as newly started. They wait in mTimed,
// keyed by frame, until plan fires them.
void SeamPlayer::planTimed(long frame) {
    if (mRunning.started().empty())
        return;
    std::vector<std::string> inputs = kFreeInputs;
    for (const auto& fixed : kFixedButtons)
        inputs.push_back(fixed.first);
    // Remembers every visible button's place for tapButton. Fixed buttons are already in the list,
    // so they are not added again, which would double their odds.
    for (const ButtonSpot& spot : SceneLook::buttons()) {
        mLastSeen[spot.name] = spot.point;
        if (!kFixedButtons.count(spot.name))
            inputs.push_back(spot.name);
    }
    for (const std::string& thing : mRunning.started()) {
        // A long thing takes an input for every couple of seconds it usually runs.
        const long length = guessLength(thing);
        // The bound is inclusive, so even a short thing gets one chance: 50 frames give one, 240
        // give three.
        for (long k = 0; k <= length / kFramesPerTimedInput; ++k) {
            if (!chance(kTimedChance))
                continue;
            const std::string& input =
                inputs[static_cast<size_t>(uniform(0, static_cast<int>(inputs.size()) - 1))];
            // An offset of 0 falls due in this same frame, because plan empties the due inputs
            // after this method. The multimap lets several inputs share a frame.
            mTimed.emplace(frame + uniform(0, static_cast<int>(length)), Timed{input});
        }
    }
}

// Names what the player is faced with. The revive offer is looked for before the board's state, so
// it wins over both Ready and busy.
std::string SeamPlayer::progressContext() const {
    const std::string screen = SceneLook::screenName();
    if (screen != "Game")
        return screen;
    BubbleMap* board = SceneLook::runningBoard();
    if (board == nullptr)
        return "Game";
    if (board->getChildByTag(BubbleMap::kReviveOfferTag) != nullptr)
        return "revive offer";
    return board->getState() == Ready ? "Ready" : "busy";
}

// Draws a delay once per context, not once per frame. The count of moves made is part of the
// context, so a move that changed nothing, such as a tap that missed, still leads to a new one. A
// changed context replaces the move that was pending.
void SeamPlayer::planProgress(long frame) {
    const std::string context = progressContext() + "/" + std::to_string(mProgressDone);
    if (context == mProgressContext)
        return;
    mProgressContext = context;
    const std::string screen = context.substr(0, context.find('/'));
    // A negative delay means no move: mProgressAt becomes -1, which no frame equals, until the
    // context changes.
    int delay = -1;
    if (screen == "Ready")
        delay = chance(0.4) ? 0 : uniform(1, 30);
    else if (screen == "revive offer")
        delay = chance(0.6) ? uniform(0, 300) : -1;
    else if (screen == "WinLayer" || screen == "FailLayer")
        delay = uniform(20, 240);
    else if (screen == "PauseLayer")
        delay = uniform(5, 120);
    else if (screen == "MainMenu" || screen == "LevelLayer" || screen == "HelpLayer")
        delay = uniform(10, 150);
    else if (screen != "busy" && screen != "GameLoading")
        delay = 600;
    mProgressAt = delay >= 0 ? frame + delay : -1;
}

// Of 200 equal picks, 12 exchange, 6 use each prop, 3 pause, 2 press back and the remaining 171
// (85.5%) shoot.
void SeamPlayer::turn(long frame) {
    const int pick = uniform(0, 199);
    if (pick < 12)
        fire(frame, "exchange");
    else if (pick < 18)
        fire(frame, "aim prop");
    else if (pick < 24)
        fire(frame, "push-up prop");
    else if (pick < 27)
        fire(frame, "pause");
    else if (pick < 29)
        fire(frame, "back key");
    else
        shoot(frame, chance(mPlannedShare));
}

// Acts on the context planProgress has just stored. The count goes up before anything else, so an
// early return for want of buttons also gets a fresh delay on the next frame.
void SeamPlayer::progress(long frame) {
    const std::string screen = mProgressContext.substr(0, mProgressContext.find('/'));
    ++mProgressDone;
    const std::vector<ButtonSpot> spots = SceneLook::buttons();
    const auto buttonsOf = [&spots](const std::string& owner) {
        std::vector<engine::Vec2> points;
        for (const ButtonSpot& spot : spots) {
            if (spot.name.rfind(owner + " button", 0) == 0)
                points.push_back(spot.point);
        }
        return points;
    };
    if (screen == "Ready") {
        turn(frame);
    } else if (screen == "revive offer") {
        fire(frame, "revive");
    } else if (screen == "WinLayer" || screen == "FailLayer" || screen == "PauseLayer" ||
               screen == "HelpLayer") {
        const std::vector<engine::Vec2> points = buttonsOf(screen);
        if (points.empty())
            return;
        // Mostly on: next, replay, resume or play (the right-hand buttons); sometimes home or back.
        const bool onwards = chance(0.85);
        size_t index = onwards ? points.size() - 1 : 0;
        // On the pause dialog the onward button is the second in the list rather than the last; a
        // single button is taken as it is.
        if (screen == "PauseLayer" && onwards)
            index = points.size() > 1 ? 1 : 0;
        tapAt(frame, points[index]);
    } else if (screen == "MainMenu") {
        if (chance(0.85))
            tapAt(frame, kWorldCards[mPlan.world == 2 ? 1 : 0]);
        else
            fire(frame, chance(0.5) ? "back key" : "random tap");
    } else if (screen == "LevelLayer") {
        auto* list = SceneLook::find<LevelLayer>();
        // At least one row is assumed unlocked, and at most the first five are used: with 3
        // unlocked, row is 0 to 2.
        const int unlocked = list != nullptr ? std::max(1, list->getUnlockMaxLevel()) : 1;
        if (chance(0.1)) {
            const std::vector<engine::Vec2> back = buttonsOf("LevelLayer");
            if (!back.empty())
                tapAt(frame, back.front());
        } else {
            const int row = uniform(0, std::min(unlocked, 5) - 1);
            tapAt(frame, kFirstLevelRow - engine::Vec2{0.0f, row * kLevelRowPitch});
        }
    } else {
        fire(frame, chance(0.5) ? "back key" : "random tap");
    }
}

// Each line begins with its frame number. Reading stops at the first line still in the future, so
// the script must be in frame order.
void SeamPlayer::queueReplay(long frame) {
    // Script lines are delivered at their frame, whatever the hunter would have done.
    while (mReplayNext < mPlan.script.size()) {
        const std::string& line = mPlan.script[mReplayNext];
        const long at = std::strtol(line.c_str(), nullptr, 10);
        if (at > frame)
            break;
        mHand.queueLine(at, line);
        ++mReplayNext;
    }
}

// A replay returns before any random draw, so nothing is added to the script's input. In a hunt,
// the progress move goes before the timed inputs due in the same frame.
void SeamPlayer::plan(long frame) {
    if (mPlan.replay) {
        queueReplay(frame);
        return;
    }
    planTimed(frame);
    planProgress(frame);
    // Equality is enough, since play calls this for every frame in turn and mProgressAt is never
    // set to an earlier one.
    if (mProgressAt == frame)
        progress(frame);
    while (!mTimed.empty() && mTimed.begin()->first <= frame) {
        fire(frame, mTimed.begin()->second.input);
        mTimed.erase(mTimed.begin());
    }
}

void SeamPlayer::noteCoverage() {
    SeamCoverage& coverage = mOutcome.coverage;
    const std::string screen = SceneLook::screenName();
    coverage.enterState("screen " + screen);
    if (BubbleMap* board = SceneLook::runningBoard()) {
        coverage.enterState("world " + std::to_string(board->getGameType()) + " board " +
                            SceneLook::stateName(board->getState()));
        if (!board->getMovingBubbles().empty())
            coverage.enterState("world " + std::to_string(board->getGameType()) +
                                " moving pair on the board");
        if (board->isRevived())
            coverage.enterState("world " + std::to_string(board->getGameType()) + " revived");
    }
    for (const std::string& thing : mRunning.now()) {
        coverage.enterState("running " + thing);
        // Comparing the names records each overlapping pair once, in alphabetical order, and never
        // a thing with itself.
        for (const std::string& other : mRunning.now()) {
            if (thing < other)
                coverage.overlap(thing, other);
        }
    }
}

// Each frame goes: plan, deliver, write the script lines, step the game, observe, check. Counters,
// random state and outcome live in members and are not reset, so one player plays one run.
RunOutcome SeamPlayer::play() {
    mOutcome.coverage.addRun();
    long frame = 0;
    for (; frame < mPlan.frames; ++frame) {
        plan(frame);
        mHand.deliver(frame);
        for (; mLinesWritten < mHand.lines().size(); ++mLinesWritten) {
            if (mLines != nullptr)
                std::fprintf(mLines, "line\t%s\n", mHand.lines()[mLinesWritten].c_str());
        }
        // Flushed before the step, so the input that brings the game down is already on record.
        if (mLines != nullptr)
            std::fflush(mLines);
        mHarness.step(1);
        // The frame number moves on by one because the step is done; the next plan call carries
        // the same number.
        mRunning.observe(frame + 1, mShotKind);
        noteCoverage();
        mOutcome.fault = mInvariants.check(frame, mRunning, mHarness.log());
        // Cleared after the check, so each check reads only what its own step logged.
        mHarness.clearLog();
        if (mOutcome.fault || (mPlan.shots > 0 && mOutcome.shots >= mPlan.shots))
            break;
    }
    // A break at frame 9 means 10 frames were played. A loop that ran out has already counted up
    // to the limit, so the extra one is cut off.
    mOutcome.frames = std::min(frame + 1, mPlan.frames);
    mOutcome.script = mHand.lines();
    mOutcome.coverage.addShots(mOutcome.shots);
    mOutcome.coverage.addFrames(mOutcome.frames);
    return mOutcome;
}
