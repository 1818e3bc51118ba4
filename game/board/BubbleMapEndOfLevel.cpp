// The end of a level on the board's side: the key win, the loss with its revive offer, the revive
// itself and the extension of the grid.
#include "board/BubbleMap.h"

#include <algorithm>
#include <string>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/CollisionManager.h"
#include "board/DeadLine.h"
#include "board/ShootManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "overlays/FailLayer.h"
#include "overlays/RunningInfoBar.h"
#include "overlays/PropNotices.h"
#include "overlays/WinLayer.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxProgBar.h"

namespace {

constexpr int kWinLayerZ = 3;
constexpr int kFailLayerZ = 4;
constexpr int kReviveOfferZ = 7;
constexpr int kKeySpriteZ = 100;
constexpr float kBurstTimePerBubble = 0.08f;
constexpr float kShortestKeyFlight = 1.0f;
constexpr float kKeyFlightDelay = 0.04f;
constexpr float kKeyTurn = 720.0f;
constexpr float kKeyEndScale = 3.0f;
const engine::Vec2 kKeyFlightEnd{360.0f, 640.0f};
const engine::Vec2 kReviveOfferPosition{360.0f, 740.0f};
const engine::Vec2 kRevivePricePosition{290.0f, 130.0f};
const engine::Vec2 kReviveBarPosition{138.0f, 74.0f};
// While the world-1 board has been pushed fewer times than this, a revive also clears its lowest rows.
constexpr int kClearingPushLimit = 4;
constexpr int kClearedRows = 3;
constexpr float kWorldOneLiftTime = 0.5f;
constexpr float kWorldTwoLiftTime = 1.0f;
constexpr int kWorldTwoLiftRows = 4;
// Empty rows a world-2 revive keeps below the lowest occupied row.
constexpr int kSpareRowsAfterExtension = 4;

// Removed from inside its own callback: kept alive until the end of the frame.
void removeSafely(engine::Node* node) {
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

} // namespace

void BubbleMap::entermainGameWin(Bubble* key) {
    // A level ends once: a win refuses a second win and a loss whose fail dialog is up.
    if (mState == Won || (mState == Lost && !isReviveOfferShown())) {
        return;
    }
    if (engine::Node* arrowBar = getChildByTag(kArrowBarTag)) {
        arrowBar->removeFromParent();
    }
    // A shot still in flight when the board sank can reach the key: the win takes back the revive
    // offer, whose countdown would otherwise open the fail dialog over the win.
    if (engine::Node* offer = getChildByTag(kReviveOfferTag)) {
        offer->removeFromParent();
    }
    engine::log("game win........");
    if (mDeadLine != nullptr) {
        mDeadLine->stopSound();
    }
    KxConfig::getConfig()->playSound(kSoundWin);
    // A key reached while the revive offer shows wins over that first loss, and one reached by the
    // shot a bought revive waits for takes that revive back unpaid.
    leaveLoss(Won);
    mRevivePending = false;
    setState(Won);
    unscheduleUpdate();

    std::vector<Pos> others;
    for (const BubbleIndex::Entry& entry : mBubbles) {
        if (entry.bubble->getType() != Key) {
            others.push_back(entry.pos);
        }
    }
    freeCells(others);
    eliminatSameAndHangBubbles(others, {}, false);
    // A moving pair is among the burst bubbles.
    mMovingBubbles.clear();
    const float flight =
        std::max(kShortestKeyFlight, static_cast<float>(others.size()) * kBurstTimePerBubble);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kKeyFlightDelay),
        engine::CallFunc::create([this, key, flight]() { flyKeyToCentre(key, flight); })));
}

void BubbleMap::flyKeyToCentre(Bubble* key, float duration) {
    const auto openWinDialog = [this]() {
        engine::log("开始显示游戏过关");
        openEndDialog(Won);
    };
    engine::Sprite* sprite =
        key != nullptr ? engine::Sprite::createWithSpriteFrameName(INGAMES.key_animation) : nullptr;
    if (sprite == nullptr) {
        // Without the key's picture the dialog still opens when the flight would have ended.
        runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                           engine::CallFunc::create(openWinDialog)));
        return;
    }
    sprite->setPosition(key->getPosition());
    mBubbleLayer->addChild(sprite, kKeySpriteZ);
    key->setVisible(false);
    const engine::Vec2 screen = key->getPosition() + mBubbleLayer->getPosition();
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateBy::create(duration, kKeyTurn),
                              engine::MoveBy::create(duration, kKeyFlightEnd - screen),
                              engine::ScaleTo::create(duration, kKeyEndScale)),
        engine::CallFunc::create([sprite, openWinDialog]() {
            removeSafely(sprite);
            openWinDialog();
        })));
}

void BubbleMap::gameFail() {
    engine::log("game fail........");
    if (isFinalState(mState)) {
        return;
    }
    if (mDeadLine != nullptr) {
        mDeadLine->stopSound();
    }
    KxConfig::getConfig()->playSound(kSoundGameFail);
    mLostInFlight = mState == Flying;
    setState(Lost);
    if (mRevived) {
        unscheduleUpdate();
        openEndDialog(Lost);
        return;
    }
    // The frame update keeps running under the offer; it does nothing while the board is lost.
    showReviveOffer();
}

void BubbleMap::showReviveOffer() {
    KxButton* offer = KxButton::createKxButton(INGAMES.saveme_dialog);
    if (offer == nullptr) {
        engine::log("BubbleMap: no revive offer without %s, the level is lost",
                    INGAMES.saveme_dialog.c_str());
        openEndDialog(Lost);
        return;
    }
    offer->setPosition(kReviveOfferPosition);
    offer->_callback = [this](KxButton* button) { acceptRevive(button); };
    addChild(offer, kReviveOfferZ, kReviveOfferTag);

    const std::string price = ";" + std::to_string(kReviveCost);
    if (engine::CharMapLabel* label = engine::CharMapLabel::create(price, LBL.number, 32, 40, '+')) {
        label->setPosition(kRevivePricePosition);
        label->setAnchorPoint(engine::Vec2{1.0f, 0.5f});
        offer->addChild(label);
    }
    KxProgBar* countdown = KxProgBar::createKxProgBar(PUB.prog_bar, kReviveTime, KxProgBar::DECREASE);
    if (countdown == nullptr) {
        return;
    }
    countdown->setTag(kReviveBarTag);
    countdown->_timer->setPosition(kReviveBarPosition);
    countdown->_timer->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    countdown->_callback = [this, offer](KxProgBar*) {
        removeSafely(offer);
        openEndDialog(Lost);
    };
    offer->addChild(countdown);
    countdown->startTiming();
}

void BubbleMap::acceptRevive(KxButton* offer) {
    auto* countdown = static_cast<KxProgBar*>(offer->getChildByTag(kReviveBarTag));
    if (countdown != nullptr) {
        countdown->_paused = true;
    }
    KxConfig* config = KxConfig::getConfig();
    if (config->getCoins() < kReviveCost) {
        engine::log("金币不够......");
        if (countdown != nullptr) {
            countdown->_paused = false;
        }
        PropNotices::coinsShort(kReviveCost, config->getCoins());
        return;
    }
    removeSafely(offer);
    mRevived = true;
    // A second shot must not leave while the first is still flying or handing over.
    leaveLoss(stateAfterRevive());
    if (mLostInFlight) {
        // The shot that lost the level still resolves (its flight, a trap's sink, a fill, magic
        // strikes): the revive runs, and is paid, when that turn ends, the board holding still
        // meanwhile. A key that shot reaches wins the level and the revive costs nothing.
        mRevivePending = true;
        return;
    }
    revive();
}

bool BubbleMap::isReviveOfferShown() const {
    return getChildByTag(kReviveOfferTag) != nullptr;
}

void BubbleMap::leaveLoss(BoardState state) {
    if (mState == Lost) {
        mState = state;
    }
}

BoardState BubbleMap::stateAfterRevive() const {
    return mLostInFlight ? Flying : Ready;
}

int BubbleMap::spendableCoins() const {
    return KxConfig::getConfig()->getCoins() - (mRevivePending ? kReviveCost : 0);
}

void BubbleMap::revive() {
    KxConfig::getConfig()->minusCoins(kReviveCost);
    refreshCoinLabel();
    if (mGameType == World2) {
        extendMap();
        mBubbleLayer->enableBackAction(kWorldTwoLiftTime, kWorldTwoLiftRows * kRowPitch / kWorldTwoLiftTime);
        return;
    }
    reviveWorldOne();
}

void BubbleMap::reviveWorldOne() {
    ShootManager* shots = ShootManager::shareShootManager();
    const int pushes = shots->getPushCount();
    if (pushes < kClearingPushLimit) {
        computeMaxRowIndex();
        const int firstCleared = mMaxRowIndex - (kClearedRows - 1);
        std::vector<Bubble*> cleared;
        for (const BubbleIndex::Entry& entry : mBubbles) {
            if (entry.pos.row >= firstCleared) {
                cleared.push_back(entry.bubble);
            }
        }
        for (Bubble* bubble : cleared) {
            removeFromBubbles(bubble);
            mCollisionManager->remove(bubble->getPos());
            mBubbleManager->freeBubble(bubble);
        }
    }
    // The board holds still until the lift ends, so the frame update cannot take the level again
    // while the lowest row is still below the danger line.
    setState(PushingUp);
    mBubbleLayer->runAction(engine::Sequence::create(
        engine::MoveBy::create(kWorldOneLiftTime, engine::Vec2{0.0f, pushes * kRowPitch}),
        engine::CallFunc::create([this]() { setState(stateAfterRevive()); })));
    shots->setPushCount(0);
}

void BubbleMap::extendMap() {
    computeMaxRowIndex();
    if (mMaxRowIndex < mTotalRows - kSpareRowsAfterExtension) {
        return;
    }
    const int added = mMaxRowIndex - mTotalRows + kSpareRowsAfterExtension + 1;
    engine::log("需要进行扩展%d行", added);
    mTotalRows += added;
    mBubbleLayer->updateRow(mTotalRows);
    mBubbleLayer->setPositionY(mBubbleLayer->getPositionY() - added * kRowPitch);
    mCollisionManager->updateRow(mTotalRows);
    for (const BubbleIndex::Entry& entry : mBubbles) {
        // A nudge would take the bubble back to where it started, in the old rows.
        while (entry.bubble->getActionByTag(Bubble::kNudgeActionTag) != nullptr) {
            entry.bubble->stopActionByTag(Bubble::kNudgeActionTag);
        }
        entry.bubble->setPosition(mBubbleLayer->getRowColumnPosition(entry.pos.row, entry.pos.col));
    }
}

void BubbleMap::openEndDialog(BoardState ending) {
    // Only the dialog of the ending that holds: the win dialog records the win as it is built.
    if (mState != ending || Game::_globalGame == nullptr) {
        return;
    }
    Game::_globalGame->closeScore();
    engine::Node* dialog =
        ending == Won ? static_cast<engine::Node*>(WinLayer::create()) : FailLayer::create();
    if (dialog != nullptr) {
        Game::_globalGame->addChild(dialog, ending == Won ? kWinLayerZ : kFailLayerZ);
    }
}
