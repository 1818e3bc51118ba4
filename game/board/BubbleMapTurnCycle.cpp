// The end of a turn, the world-1 push, the push-up prop and the exchange of the launcher bubbles.
#include "board/BubbleMap.h"

#include <cstdlib>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/DeadLine.h"
#include "board/Route.h"
#include "board/ShootManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "matching/Combo.h"
#include "overlays/InfoLayer.h"
#include "overlays/RunningInfoBar.h"
#include "overlays/PropNotices.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationSprite.h"

namespace {

// Runs the board frame by frame and closes each turn. An update refreshes the row indices, sinks a
// world-2 board, tests for defeat or an emptied board, and drives the aiming dots and the idle
// wave. The end of a turn settles the combo, returns the board to Ready and counts the shot, which
// may start a push. Pushes and lifts move the whole bubble layer through actions whose callbacks
// hand the state back. State changes here go through setState, so a finished board stays finished.
constexpr float kComboGlideTime = 0.2f;
constexpr float kComboGlideSpeed = 50.0f;
constexpr float kPushTime = 0.5f;
constexpr int kPushUpCost = 30;
constexpr float kPushUpTime = 0.6f;
constexpr float kWorldTwoPushUp = 200.0f;
constexpr int kPushUpMaxRows = 3;
constexpr int kPushUpSpriteZ = 4;
constexpr float kStripInterval = 0.1f;
constexpr int kWaveRingSize = 18;
constexpr float kWaveNudgeTime = 0.3f;
constexpr float kWavePeriod = 5.0f;
constexpr float kDangerY = 336.5f;
constexpr float kRiskY = 405.0f;
constexpr float kSlowY = 647.0f;
// The three sinks are distances per update call, not per second: dt does not enter the sum.
constexpr double kRiskSink = 0.048;
constexpr double kSlowSink = 0.16;
constexpr double kFastSink = 1.6;
constexpr float kWinLayerDelay = 1.2f;

} // namespace

// A final state sticks, so callbacks that arrive late, such as the end of a slide or a lift, can
// call this without reopening a finished board.
void BubbleMap::setState(BoardState state) {
    if (!isFinalState(mState)) {
        mState = state;
    }
}

void BubbleMap::update(float dt) {
    // Both indices are refreshed ahead of every early return, because lowestRowScreenY reads
    // mMaxRowIndex.
    computeMinRowIndex();
    computeMaxRowIndex();
    // Sinking must rest during PushingUp, as it sets the layer's position while the lift is moving
    // it. Pushing is not listed, so a board that crosses the line in mid-slide still reaches the
    // fail check.
    if (mState == PushingUp || mState == Won || mState == Lost || mState == MagicRunning || mRevivePending) {
        return;
    }
    if (mGameType == World2) {
        // While the back action runs it has the layer to itself: the danger check, sinking,
        // aiming, wave and progress all wait for it.
        if (mBubbleLayer->isBackActionOn()) {
            mBubbleLayer->stepBackAction(dt);
            return;
        }
        if (lowestRowScreenY() < kDangerY) {
            gameFail();
            return;
        }
        sinkWorldTwoBoard();
    }
    if (mAiming) {
        updateRoute(dt);
        mRoute->counter();
    }
    mWaveTimer += dt;
    if (mWaveTimer >= kWavePeriod) {
        playWaveAnimation();
        // Restarts from zero, so the time past kWavePeriod is dropped rather than carried into the
        // next wave.
        mWaveTimer = 0.0f;
    }
    Game* game = Game::_globalGame;
    if (mGameType == World2 && game != nullptr && game->getInfoLayer() != nullptr &&
        mInitialBubbleCount > 0) {
        // Share of the starting bubbles that are gone: 15 left of 60 gives 0.75. The cast prevents
        // integer division, and the guard above prevents division by zero.
        game->getInfoLayer()->updateProgress(1.0f -
                                             static_cast<float>(mBubbles.size()) / mInitialBubbleCount);
    }
    if (mGameType != World2 && mState != Won && mState != Lost) {
        // The empty board is tested first, so a clearing shot wins and no lowest row is looked up
        // on a board without bubbles.
        if (mBubbles.empty()) {
            onBoardCleared();
        } else if (lowestRowScreenY() < kDangerY) {
            gameFail();
        }
    }
}

// Screen y of the lowest occupied row's centre.
float BubbleMap::lowestRowScreenY() const {
    // Row origins are relative to the layer, so an origin of 300 on a layer at y 100 gives 400:
    // above kDangerY, but already within kRiskY.
    return mBubbleLayer->getRowOrigins()[mMaxRowIndex].y + mBubbleLayer->getPositionY();
}

// A world-2 board comes down fast while far above the danger line and slows as it nears it.
void BubbleMap::sinkWorldTwoBoard() {
    const float lowest = lowestRowScreenY();
    const bool risk = lowest <= kRiskY;
    if (mDeadLine != nullptr) {
        risk ? mDeadLine->toRisk() : mDeadLine->toNormal();
    }
    // A lowest row at 700 sinks by 1.6, at 500 by 0.16 and at 400 by 0.048. Exactly 405 already
    // counts as risk.
    const double sink = risk ? kRiskSink : (lowest < kSlowY ? kSlowSink : kFastSink);
    mBubbleLayer->setPositionY(static_cast<float>(static_cast<double>(mBubbleLayer->getPositionY()) - sink));
}

// The sound and the dialog follow even if setState refuses the change, so call this only while the
// board is undecided, as update does.
void BubbleMap::onBoardCleared() {
    if (mDeadLine != nullptr) {
        mDeadLine->stopSound();
    }
    KxConfig::getConfig()->playSound(kSoundWin);
    setState(Won);
    unscheduleUpdate();
    scheduleOnce([this](float) { openEndDialog(Won); }, kWinLayerDelay, "winLayer");
}

void BubbleMap::shooting2ReadyShoot() {
    // The flag belongs to one shot: it is consumed here, and a shot that burst nothing ends the
    // combo.
    if (mCombo->_burstThisShot) {
        mCombo->_burstThisShot = false;
        mCombo->combo();
        mBubbleLayer->enableBackAction(kComboGlideTime, kComboGlideSpeed);
    } else {
        mCombo->clear();
    }
    checkMovingPairTimer();
    mLostInFlight = false;
    // A turn that ends after the level was lost or won (the shot was still in flight) leaves it so.
    setState(Ready);
    // A turn shorter than the launcher's recoil (a rocket, a short flight) must not leave the next
    // shot hidden: it shows as the turn ends.
    if (mState == Ready) {
        if (engine::Node* current = getChildByTag(kCurrentBubbleTag)) {
            current->setVisible(true);
        }
    }
    // Counting comes after setState(Ready), because a push begun by this shot sets Pushing, which
    // Ready would otherwise overwrite.
    ShootManager::shareShootManager()->increase();
    // In world 2 the colour set is left as it was while mMinRowIndex is above 0; at 0 or below it
    // is rebuilt from the board.
    if (mGameType != World2 || mMinRowIndex <= 0) {
        refillColorSet();
    }
    // The flag has kept update idle until the turn was over. It is cleared before revive() so that
    // updates can resume.
    if (mRevivePending) {
        mRevivePending = false;
        revive();
    }
}

// Liquid bubbles have a colour in colorOf but fail isColorType, so they add nothing. An empty
// board leaves the set empty.
void BubbleMap::refillColorSet() {
    mColorSet.clear();
    for (const BubbleIndex::Entry& entry : mBubbles) {
        if (isColorType(entry.bubble->getType())) {
            mColorSet.insert(colorOf(entry.bubble->getType()));
        }
    }
}

int BubbleMap::getMaxCombo() const {
    return mCombo != nullptr ? mCombo->_maxCombo : 0;
}

void BubbleMap::push() {
    setState(Pushing);
    const auto slideEnded = [this]() {
        // Gives back Ready only if the slide still owns the state; whatever replaced Pushing in
        // the meantime is kept.
        if (mState == Pushing) {
            setState(Ready);
        }
    };
    mBubbleLayer->runAction(
        engine::Sequence::create(engine::MoveBy::create(kPushTime, engine::Vec2{0.0f, -kRowPitch}),
                                 engine::CallFunc::create(slideEnded)));
}

// The reverse move cancels the first, so a finished nudge leaves the bubble where it started,
// after twice the duration: 0.6 seconds for the wave's 0.3.
void BubbleMap::pushAnimation(Bubble* bubble, float dx, float dy, float duration) {
    engine::MoveBy* nudge = engine::MoveBy::create(duration, engine::Vec2{dx, dy});
    engine::Action* outAndBack = engine::Sequence::create(nudge, nudge->reverse());
    outAndBack->setTag(Bubble::kNudgeActionTag);
    bubble->runAction(outAndBack);
}

void BubbleMap::pushUpBtnClicked() {
    if (mState != Ready) {
        return;
    }
    KxConfig* config = KxConfig::getConfig();
    ShootManager* shots = ShootManager::shareShootManager();
    // A world-1 board that has not been pushed down has nothing to rise: the purchase is refused
    // with a word, and nothing is charged.
    const int rows = mGameType == World2 ? 0 : std::min(shots->getPushCount(), kPushUpMaxRows);
    // Both refusals come before minusCoins, so a refused click changes neither the coins nor the
    // push count.
    if (mGameType != World2 && rows == 0) {
        PropNotices::nothingToPushUp();
        return;
    }
    if (spendableCoins() < kPushUpCost) {
        PropNotices::coinsShort(kPushUpCost, spendableCoins());
        return;
    }
    config->minusCoins(kPushUpCost);
    refreshCoinLabel();
    config->playSound(kSoundPushUp);
    playPushUpSprites();
    if (mGameType == World2) {
        liftBoard(kWorldTwoPushUp);
        return;
    }
    // Keeps the count equal to the pushes not yet undone: with 5 pushes, 3 rows rise and 2 remain
    // for a later purchase, so the board cannot be lifted above its start.
    shots->setPushCount(shots->getPushCount() - rows);
    liftBoard(rows * kRowPitch);
}

// The sprites start 0, 0.1 and 0.2 seconds in and fly for 0.4, so the last one goes at 0.6,
// together with the end of the lift.
void BubbleMap::playPushUpSprites() {
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("push_animation.png");
        if (sprite == nullptr) {
            continue;
        }
        sprite->setPosition(kLauncherPos);
        sprite->setOpacity(165);
        addChild(sprite, kPushUpSpriteZ);
        sprite->runAction(engine::Sequence::create(
            engine::DelayTime::create(i * 0.1f),
            engine::Spawn::create(engine::MoveBy::create(0.4f, engine::Vec2{0.0f, 800.0f}),
                                  engine::ScaleTo::create(0.4f, 2.5f, 2.0f)),
            engine::RemoveSelf::create()));
    }
}

// PushingUp halts update for the length of the move, so the board neither sinks nor fails until
// the callback restores Ready.
void BubbleMap::liftBoard(float distance) {
    setState(PushingUp);
    mBubbleLayer->runAction(
        engine::Sequence::create(engine::MoveBy::create(kPushUpTime, engine::Vec2{0.0f, distance}),
                                 engine::CallFunc::create([this]() { setState(Ready); })));
}

void BubbleMap::playWaveAnimation() {
    // The order must match the slots filled by getBombAroundBubbles. The first six offsets are 10
    // long, the other twelve 7 or about 6.06, so the push weakens outwards.
    static const engine::Vec2 kWaveOffsets[kWaveRingSize] = {
        {-10.0f, 0.0f},      {-5.0f, 8.66f},        {5.0f, 8.66f},       {10.0f, 0.0f},  {-5.0f, -8.66f},
        {5.0f, -8.66f},      {-3.5f, 6.062f},       {0.0f, 7.0f},        {3.5f, 6.062f}, {-3.5f, -6.062f},
        {0.0f, -7.0f},       {3.5f, -6.062f},       {-7.0f, 0.0f},       {7.0f, 0.0f},   {-5.249692f, 3.031f},
        {5.249692f, 3.031f}, {-5.249692f, -3.031f}, {5.249692f, -3.031f}};
    // An empty board would make the modulo below divide by zero.
    if (mBubbles.empty()) {
        return;
    }
    const Pos centre = mBubbles.at(static_cast<size_t>(lrand48()) % mBubbles.size()).pos;
    Bubble* around[kWaveRingSize];
    // The array starts uninitialised and the loop reads all 18 slots, so this call has to set each
    // one, with null for no bubble.
    getBombAroundBubbles(around, centre.row, centre.col);
    for (int i = 0; i < kWaveRingSize; ++i) {
        if (around[i] != nullptr) {
            pushAnimation(around[i], kWaveOffsets[i].x, kWaveOffsets[i].y, kWaveNudgeTime);
        }
    }
}

void BubbleMap::exchangeBubble() {
    engine::log("exchangeBubble()");
    if (mState == Won || mState == Lost || !mCanExchange) {
        return;
    }
    auto* current = static_cast<Bubble*>(getChildByTag(kCurrentBubbleTag));
    auto* next = static_cast<Bubble*>(getChildByTag(kNextBubbleTag));
    if (current == nullptr || next == nullptr) {
        return;
    }
    // During the launcher's recoil the current bubble is still hidden: the launcher shows it when
    // the recoil ends, while the next bubble is always in sight.
    next->setVisible(current->isVisible());
    current->setVisible(true);
    // Both bubbles carry the same tag until next is retagged below, so they must be looked up
    // before this point, not between the two calls.
    current->setTag(kNextBubbleTag);
    current->setPosition(kBasePoint);
    current->setRotation(0.0f);
    next->setTag(kCurrentBubbleTag);
    next->setPosition(mLauncherPosition);
    next->setRotation(mBattery != nullptr ? mBattery->getRotation() : 0.0f);
    giveLauncherStrip(next);
}

void BubbleMap::giveLauncherStrip(Bubble* bubble) {
    if (bubble->getType() == Arrow) {
        bubble->initAnimationSprite("arrow_appearance.png", 5, 1);
        bubble->animation(kStripInterval);
        // With an arrow in the launcher, exchangeBubble returns early, so the arrow cannot be
        // swapped out again; a rocket leaves the exchange open.
        mCanExchange = false;
        showArrowProgress();
    } else if (bubble->getType() == Rocket) {
        bubble->initAnimationSprite("rocket_appearance.png", 3, 2);
        bubble->animation(kStripInterval);
    }
}
