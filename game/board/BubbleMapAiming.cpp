// Aiming: the touch handlers, the launcher's turn and the dotted preview with its wall reflections.
#include "board/BubbleMap.h"

#include <algorithm>
#include <cmath>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/Route.h"
#include "board/ShootManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/StableMath.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/textures/SpriteFrameCache.h"
#include "matching/ShadowSprite.h"
#include "overlays/InfoLayer.h"
#include "platform/CrossUtil.h"
#include "storage/KxConfig.h"
#include "storage/KxException.h"
#include "toolkit/KxAnimationLib.h"
#include "toolkit/KxAnimationSprite.h"
#include "toolkit/KxProgBar.h"

namespace {

// Used to turn the radians of atan2 into the degrees that setRotation takes: kPi / 2 becomes 90.
constexpr float kPi = 3.14159265358979f;
constexpr float kLauncherRadius = 130.0f;
constexpr float kRouteStep = 60.0f;
constexpr int kMaxRouteDots = 8;
constexpr float kHitDistance = 53.0f;
constexpr float kLeftWall = 13.5f;
constexpr float kRightWall = 706.5f;
// The two centre limits lie 31.5 inside the walls: 13.5 + 31.5 = 45 and 706.5 - 31.5 = 675.
// computeFitPos also uses 45 as the left edge of the odd rows, so moving this limit shifts their
// columns too.
constexpr float kLeftmostCentre = 45.0f;
constexpr float kRightmostCentre = 675.0f;
constexpr int kLauncherBubbleZ = 2;
constexpr float kStripInterval = 0.1f;
constexpr float kRecoilInterval = 0.04f;
constexpr int kAimAssistCost = 50;
constexpr float kArrowTime = 5.0f;
const engine::Vec2 kAimPropPosition{207.0f, 41.0f};
constexpr int kAimTrailZ = 6;
const engine::Vec2 kArrowBarPosition{252.0f, 280.0f};
// The bar crosses the launcher: drawn above it (z 3) and the game cap, or it is not seen at all.
constexpr int kArrowBarZ = 4;

// Both ends are exclusive: a finger exactly on kAimBandLow or kAimBandHigh does not aim.
bool insideAimBand(const engine::Vec2& location) {
    return location.y > kAimBandLow && location.y < kAimBandHigh;
}

// Applies the same wall tests as traceRoute without turning the step, so that a looked-ahead point
// lands where the next dot would be drawn.
float clampCentreX(float x) {
    if (x + kBubbleRadius > kRightWall) {
        return kRightmostCentre;
    }
    if (x - kBubbleRadius < kLeftWall) {
        return kLeftmostCentre;
    }
    return x;
}

} // namespace

// The handlers receive the touch location unconverted and compare it with kBasePoint, so both must
// be in the same coordinates. A cancelled touch drops the aim without a shot.
void BubbleMap::openTouchEvent() {
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onAimBegan(touch->getLocation());
    };
    mTouchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        onAimMoved(touch->getLocation());
    };
    mTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        onAimEnded(touch->getLocation());
    };
    mTouchListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { stopAiming(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mTouchListener, this);
    startMovingPairTimer();
}

// A touch is taken up only while the board is Ready and the finger is inside the band. The point
// is stored before the band test, so even a touch refused for its height moves mAimPoint.
bool BubbleMap::onAimBegan(const engine::Vec2& location) {
    if (mState != Ready) {
        return false;
    }
    mAimPoint = location;
    if (!insideAimBand(location)) {
        return false;
    }
    mAiming = true;
    mRoute->resetTime();
    return true;
}

// Leaving the band hides the preview but does not give up the touch: sliding back in sets mAiming
// again. The board state is not tested here, which is why onAimEnded has to test it before firing.
void BubbleMap::onAimMoved(const engine::Vec2& location) {
    mAimPoint = location;
    if (insideAimBand(location)) {
        mAiming = true;
    } else {
        stopAiming();
    }
}

void BubbleMap::onAimEnded(const engine::Vec2& location) {
    mAimPoint = location;
    // A level that ended while the finger was down takes no more shots.
    if (!insideAimBand(location) || mState != Ready) {
        stopAiming();
        return;
    }
    // The launcher turns to where the finger left (a touch may begin and end within one frame).
    updateRoute(0.0f);
    // Must follow updateRoute, since fire reads the launcher position and rotation that it has
    // just set.
    fire();
}

void BubbleMap::stopAiming() {
    mAiming = false;
    mRoute->setVisible(false);
}

// Turns the launcher and its bubble towards mAimPoint and redraws the preview; the time argument
// is not used. The angle is taken from kBasePoint, counted from the x axis, while a node's
// rotation counts from upright. A finger straight above the base gives theta 90 degrees and
// rotation 0; one at 45 degrees to the right gives rotation 45.
void BubbleMap::updateRoute(float) {
    const float theta = engine::stable::atan2(mAimPoint.y - kBasePoint.y, mAimPoint.x - kBasePoint.x);
    const engine::Vec2 direction{engine::stable::cos(theta), engine::stable::sin(theta)};
    const float rotation = 90.0f - theta * 180.0f / kPi;
    mBattery->setRotation(rotation);
    mLauncherPosition = kBasePoint + direction * kLauncherRadius;
    // The launcher can be empty, for example when reloadLauncher found no next bubble to move up;
    // the preview is still drawn then.
    if (engine::Node* current = getChildByTag(kCurrentBubbleTag)) {
        current->setRotation(rotation);
        current->setPosition(mLauncherPosition);
    }
    mRoute->setVisible(true);
    mRoute->clearRoute();
    // Dot 0 marks the loaded bubble itself; traceRoute numbers its dots from 1.
    mRoute->showSpriteAtPoint(0, mLauncherPosition.x, mLauncherPosition.y);
    traceRoute(direction * kRouteStep);
}

// Walks the path in steps of kRouteStep from the launcher and puts a dot at each point. The step
// is passed by value because its x sign flips at every wall. Without the aim assist the walk ends
// after dot 8, when the counter reaches 9. With it, only routeStopsAt ends the loop; a rising path
// stops at row 0 at the latest, because collisionWithAround counts that row as contact.
void BubbleMap::traceRoute(engine::Vec2 step) {
    // Points here are in the map's coordinates, while cells and bubbles are in the layer's. The
    // layer moves vertically, so its y is subtracted before each lookup.
    const float layerY = mBubbleLayer->getPositionY();
    engine::Vec2 point = mLauncherPosition;
    int dot = 1;
    while (true) {
        point = point + step;
        if (point.x + kBubbleRadius > kRightWall) {
            // The centre is put on the limit instead of mirroring the overshoot. From x 670 with a
            // step of 40 the point would be 710; it becomes 675, and the next dot is at 635.
            point.x = kRightmostCentre;
            step.x = -step.x;
        } else if (point.x - kBubbleRadius < kLeftWall) {
            point.x = kLeftmostCentre;
            step.x = -step.x;
        }
        // Asked after the wall test, so that the look ahead already uses the reflected direction.
        const bool last = routeStopsAt(point, step, layerY);
        mRoute->showSpriteAtPoint(dot, point.x, point.y);
        ++dot;
        if (last || (!mAimAssistOn && dot > kMaxRouteDots)) {
            break;
        }
    }
    // The counter is now one past the last dot shown, the first index that must stay hidden.
    mRoute->hideRestSprite(dot);
}

bool BubbleMap::routeStopsAt(const engine::Vec2& point, const engine::Vec2& step, float layerY) {
    const Pos cell = computeFitPos(point.x, point.y - layerY);
    if (findBubble(cell) != nullptr) {
        // Contact is found one step earlier; should it not be, the preview ends here.
        KxException("BubbleMap::updateRoute: the preview reached an occupied cell");
        return true;
    }
    // The point itself touches a bubble or lies in the top row, so this dot is the last.
    if (collisionWithAround(cell, point.x, point.y - layerY)) {
        return true;
    }
    // Looks one step further and ends the preview here if the next dot would touch something,
    // which keeps the dots short of the bubbles.
    const engine::Vec2 ahead{clampCentreX(point.x + step.x), point.y + step.y};
    const Pos aheadCell = computeFitPos(ahead.x, ahead.y - layerY);
    return findBubble(aheadCell) != nullptr || collisionWithAround(aheadCell, ahead.x, ahead.y - layerY);
}

// Takes layer coordinates and returns the cell whose area holds the point, occupied or not. Rows
// count down from the top of the layer, and odd rows begin at 45 instead of 13.5, half a cell
// further right. Both results are clamped: a point above the top edge gives a negative quotient
// and falls into row 0, and a column past the end becomes the last one of that row.
Pos BubbleMap::computeFitPos(float x, float y) const {
    const float height = mBubbleLayer->getContentSize().height;
    int row = static_cast<int>((height - y - kBubbleRadius) / kRowPitch);
    row = std::clamp(row, 0, mTotalRows - 1);
    const float firstEdge = row % 2 == 0 ? kLeftWall : kLeftmostCentre;
    const int col = std::clamp(static_cast<int>((x - firstEdge) / kCellWidth), 0, columnsInRow(row) - 1);
    return Pos(row, col);
}

// Row 0 counts as contact even with no bubble near, since a shot there has reached the ceiling.
// The position must be in layer coordinates, like those of the neighbours it is measured against.
// The cell's own bubble is not tested; routeStopsAt looks that up separately.
bool BubbleMap::collisionWithAround(const Pos& cell, float x, float y) const {
    if (cell.row == 0) {
        return true;
    }
    Bubble* around[6];
    getAroundBubbles(around, cell);
    for (Bubble* bubble : around) {
        if (bubble == nullptr) {
            continue;
        }
        const float dx = bubble->getPositionX() - x;
        const float dy = bubble->getPositionY() - y;
        // Squares are compared to spare the root: 53 * 53 = 2809. Offsets of 30 and 40 give 2500
        // and touch; offsets of 45 and 30 give 2925 and do not.
        if (dx * dx + dy * dy <= kHitDistance * kHitDistance) {
            return true;
        }
    }
    return false;
}

void BubbleMap::fire() {
    auto* current = static_cast<Bubble*>(getChildByTag(kCurrentBubbleTag));
    if (current == nullptr) {
        stopAiming();
        return;
    }
    // Leaving Ready first makes onAimBegan refuse new touches while this shot is under way.
    setState(Flying);
    // The loaded bubble sits on the line from kBasePoint to the finger, so for a finger beyond it
    // this angle equals the one the preview used.
    const float theta =
        engine::stable::atan2(mAimPoint.y - mLauncherPosition.y, mAimPoint.x - mLauncherPosition.x);
    const engine::Vec2 velocity{kShotSpeed * engine::stable::cos(theta),
                                kShotSpeed * engine::stable::sin(theta)};
    stopAiming();

    // The copy comes first because it reads the type and position of the loaded bubble, which is
    // then given up. Reloading follows, as it passes kCurrentBubbleTag to the bubble that takes
    // its place.
    Bubble* flying = launchCopyOf(current, velocity);
    mBubbleManager->freeBubble(current);
    reloadLauncher();
    if (flying->getType() == Rocket) {
        // A rocket never flies: its sweep runs at once.
        KxConfig::getConfig()->playSound(kSoundRocket);
        ShootManager::shareShootManager()->setCounting(false);
        processRoctket(flying);
        shooting2ReadyShoot();
    } else {
        KxConfig::getConfig()->playSound(flying->getType() == Arrow ? kSoundArrow : kSoundShoot);
        ShootManager::shareShootManager()->setCounting(true);
        // The frame update is what moves the shot; a rocket is not given one.
        flying->scheduleUpdate();
    }
    playLauncherRecoil();
}

Bubble* BubbleMap::launchCopyOf(Bubble* current, const engine::Vec2& velocity) {
    Bubble* flying = mBubbleManager->createBubble(current->getType());
    flying->setTag(kFlyingBubbleTag);
    // The loaded bubble is a child of the map and the copy a child of the layer, so the layer's y
    // is taken off: a bubble at y 300 over a layer at y -200 starts at 500. The x is carried over
    // unchanged.
    flying->setPosition(current->getPositionX(), current->getPositionY() - mBubbleLayer->getPositionY());
    flying->setVelocityX(velocity.x);
    flying->setVelocityY(velocity.y);
    if (flying->getType() == Arrow) {
        flying->initAnimationSprite("arrow_appearance.png", 5, 1);
        flying->animation(kStripInterval);
        flying->setRotation(mBattery->getRotation());
    }
    mBubbleLayer->addChild(flying, 0, kFlyingBubbleTag);
    return flying;
}

// Puts a hidden bubble in the launcher; playLauncherRecoil shows it when the recoil ends. While
// the arrow timer runs, each shot is replaced by another arrow and the waiting next bubble is left
// alone.
void BubbleMap::reloadLauncher() {
    const float rotation = mBattery->getRotation();
    if (mArrowTimerShown) {
        Bubble* arrow = mBubbleManager->createBubble(Arrow);
        arrow->setPosition(mLauncherPosition);
        arrow->setVisible(false);
        arrow->initAnimationSprite("arrow_appearance.png", 5, 1);
        arrow->animation(kStripInterval);
        arrow->setRotation(rotation);
        addChild(arrow, kLauncherBubbleZ, kCurrentBubbleTag);
        return;
    }
    if (auto* next = static_cast<Bubble*>(getChildByTag(kNextBubbleTag))) {
        // Retagged before the new next bubble is added, so that two children never share
        // kNextBubbleTag.
        next->setTag(kCurrentBubbleTag);
        next->setVisible(false);
        next->setPosition(mLauncherPosition);
        next->setRotation(rotation);
        giveLauncherStrip(next);
    }
    Bubble* newNext = mBubbleManager->createBubble(false);
    newNext->setPosition(kBasePoint);
    addChild(newNext, kLauncherBubbleZ, kNextBubbleTag);
}

void BubbleMap::playLauncherRecoil() {
    mBattery->setCurIndex(0);
    mBattery->animationOnce(kRecoilInterval, [this](KxAnimationSprite* launcher) {
        launcher->setCurIndex(0);
        // Looked up by tag when the animation ends, not captured at its start, because the loaded
        // bubble may have been swapped meanwhile, as onArrowTimeOver does.
        if (engine::Node* current = getChildByTag(kCurrentBubbleTag)) {
            current->setVisible(true);
        }
    });
}

void BubbleMap::aimAtBtnClicked() {
    // Bought once, and never for a level that has ended.
    if (mAimAssistOn || isFinalState(mState)) {
        return;
    }
    KxConfig* config = KxConfig::getConfig();
    // While a bought revive waits for its payment, spendableCoins holds its price back, so the aim
    // assist cannot use up those coins.
    if (spendableCoins() < kAimAssistCost) {
        CrossUtil::showAndroidAppList();
        return;
    }
    config->minusCoins(kAimAssistCost);
    if (Game::_globalGame != nullptr && Game::_globalGame->getInfoLayer() != nullptr) {
        Game::_globalGame->getInfoLayer()->updateCoinLabel();
        Game::_globalGame->getInfoLayer()->disableAimatProp();
    }
    playAimAtAnimation();
    // From here on traceRoute ignores kMaxRouteDots and draws the path up to the contact.
    mAimAssistOn = true;
}

// Decoration only: if the picture or the game scene is missing, the flight and its closing sound
// are skipped, and the caller still switches the assist on.
void BubbleMap::playAimAtAnimation() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName("aim_at.png");
    ShadowSprite* trail =
        frame != nullptr ? ShadowSprite::createShadowSprite(frame, 20, kAimPropPosition, 60) : nullptr;
    if (trail == nullptr || Game::_globalGame == nullptr) {
        return;
    }
    Game::_globalGame->addChild(trail, kAimTrailZ);
    trail->getHead()->runAction(
        engine::Sequence::create(KxAnimationLib::createBezierMove(kAimPropPosition, mLauncherPosition, 1.0f),
                                 engine::CallFunc::create([trail]() {
                                     trail->removeFromParent();
                                     KxConfig::getConfig()->playSound(kSoundAimAt);
                                 })));
}

void BubbleMap::showArrowProgress() {
    // A second arrow prize during the countdown refills the existing bar instead of adding
    // another.
    if (auto* bar = static_cast<KxProgBar*>(getChildByTag(kArrowBarTag))) {
        bar->initPercent(100.0f);
        mArrowTimerShown = true;
        return;
    }
    KxProgBar* bar = KxProgBar::createKxProgBar("prog_bar.png", kArrowTime, KxProgBar::DECREASE);
    // Without a bar nothing would call onArrowTimeOver, so the arrow mode is not started.
    if (bar == nullptr) {
        return;
    }
    bar->setProgressBg("progress_bg.png", engine::Vec2{0.0f, 0.0f});
    bar->setScaleY(0.8f);
    bar->_timer->setPosition(kArrowBarPosition);
    bar->_timer->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    addChild(bar, kArrowBarZ, kArrowBarTag);
    // The bar is removed last because it holds the callback that is running.
    bar->_callback = [this](KxProgBar* finished) {
        finished->endTiming();
        onArrowTimeOver();
        finished->removeFromParent();
    };
    bar->startTiming();
    mArrowTimerShown = true;
}

// Ends the arrow mode and swaps an arrow still in the launcher for a plain bubble in the same
// place and at the same angle. An arrow already in flight carries kFlyingBubbleTag, so it is not
// found here and flies on.
void BubbleMap::onArrowTimeOver() {
    mCanExchange = true;
    mArrowTimerShown = false;
    auto* current = static_cast<Bubble*>(getChildByTag(kCurrentBubbleTag));
    if (current == nullptr || current->getType() != Arrow) {
        return;
    }
    mBubbleManager->freeBubble(current);
    Bubble* plain = mBubbleManager->createBubble(true);
    plain->setPosition(mLauncherPosition);
    plain->setRotation(mBattery->getRotation());
    addChild(plain, kLauncherBubbleZ, kCurrentBubbleTag);
}
