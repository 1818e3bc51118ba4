// Construction, level loading, launcher, opening animation and tear-down of the board.
#include "board/BubbleMap.h"

#include <algorithm>

#include "app/Constants.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/CollisionManager.h"
#include "board/DeadLine.h"
#include "board/LevelReader.h"
#include "board/Route.h"
#include "board/ShootManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "matching/Combo.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationSprite.h"

namespace {

// Builds a board from a level file, opens play and takes everything down again. createBubbleMap
// runs init, which makes the manager and combo, loads the level, then adds launcher, route and
// captions; play begins in startFirstTurn, reached from the last caption or from the end of the
// opening scroll. The layer, route, launcher sprite and dead line are retained besides being
// children, so each needs a release. onExit frees the bubbles, layer, grid, manager and combo and
// nulls the pointers; the destructor releases the rest, and does that work too for a board that
// never entered a scene.
constexpr int kBubbleLayerZ = 0;
constexpr int kRouteZ = 0;
constexpr int kDeadLineZ = 0;
constexpr int kGameCapZ = 1;
constexpr int kLauncherBubbleZ = 2;
constexpr int kLauncherZ = 3;
// The board's frame update runs before the flying bubble's (priority 0).
constexpr int kBoardUpdatePriority = -1;
constexpr int kCaptionZ = 100;
const engine::Vec2 kLauncherAnchor{0.5f, 0.2375f};
const engine::Vec2 kCaptionStart{360.0f, 1311.0f};
const engine::Vec2 kCaptionEnd{360.0f, 640.0f};
constexpr float kCaptionDuration = 1.2f;
constexpr float kOpeningScrollSpeed = 500.0f;

}  // namespace

BubbleMap::BubbleMap(GameType type, int level) : mGameType(type), mLevel(level) {
    lookUpBurstFrames();
}

BubbleMap* BubbleMap::createBubbleMap(GameType type, int level) {
    auto* board = new BubbleMap(type, level);
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    // The board is handed out autoreleased, so the caller must add it to a parent or retain it to
    // keep it.
    board->autorelease();
    return board;
}

bool BubbleMap::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Must exist before loadLevel, which creates its bubbles through this manager.
    mBubbleManager = new BubbleManager();
    mCombo = new Combo();
    mLauncherPosition = kBasePoint + kLauncherOffset;
    // A failed load still returns true, so there is a board to show until the callback runs. The
    // layer and the grid stay null then, which is why tear-down has to allow for a missing layer.
    if (!loadLevel()) {
        // No board can be built from the level file: the scene goes back to the main menu as soon
        // as it is shown.
        scheduleOnce([this](float) { returnToMainMenu(); }, 0.0f, "returnToMainMenu");
        return true;
    }
    initBattery();
    initRoute();
    playStartAnimation();
    initNormalSprite();
    ShootManager::shareShootManager()->reset();
    // Counts indexed bubbles, so the two in the launcher are not in it.
    mInitialBubbleCount = static_cast<int>(mBubbles.size());
    return true;
}

bool BubbleMap::loadLevel() {
    const std::string path = LevelReader::levelPath(mGameType, mLevel);
    const auto layout = LevelReader::load(path);
    if (!layout) {
        engine::log("BubbleMap: no board can be built from %s, back to the main menu", path.c_str());
        return false;
    }
    mTotalRows = layout->totalRows;
    mCollisionManager = new CollisionManager(mTotalRows);
    mBubbleLayer = BubbleLayer::createBubbleLayer(mTotalRows);
    // The extra reference keeps the layer alive after removeFromParent in onExit, until the
    // release that follows.
    mBubbleLayer->retain();
    addChild(mBubbleLayer, kBubbleLayerZ);
    placeLevelBubbles(*layout);
    mBubbleManager->build();
    if (Game::_globalGame != nullptr) {
        Game::_globalGame->setTotalBubbleCount(static_cast<int>(mBubbles.size()));
    }
    mPlayable = true;
    return true;
}

void BubbleMap::placeLevelBubbles(const LevelLayout& layout) {
    for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
        const std::string& cells = layout.rows[row];
        for (int col = 0; col < static_cast<int>(cells.size()); ++col) {
            // '0' marks an empty cell: a first row "0120" places bubbles at (0, 1) and (0, 2). A
            // bubble has to enter the layer, the index and the grid together, or findSeatingFaults
            // reports it.
            if (cells[col] == '0') {
                continue;
            }
            Bubble* bubble = mBubbleManager->createBubbleWithCh(cells[col]);
            bubble->setPosition(mBubbleLayer->getRowColumnPosition(row, col));
            bubble->setPos(Pos(row, col));
            mBubbleLayer->addChild(bubble, 0);
            addBubbleToIndex(Pos(row, col), bubble);
            mCollisionManager->add(row, col);
        }
    }
}

void BubbleMap::initBattery() {
    mBattery = KxAnimationSprite::createKxAnimationSprite("battery.png", 2, 2, 4);
    if (mBattery != nullptr) {
        mBattery->retain();
        mBattery->setAnchorPoint(kLauncherAnchor);
        mBattery->setPosition(kBasePoint);
        addChild(mBattery, kLauncherZ);
    }
    // The tags are how freeLauncherBubbles finds these two bubbles at tear-down.
    addLauncherBubble(mLauncherPosition, kCurrentBubbleTag);
    addLauncherBubble(kBasePoint, kNextBubbleTag);
    mRocketQuad = kRocketQuad;
}

Bubble* BubbleMap::addLauncherBubble(const engine::Vec2& position, int tag) {
    Bubble* bubble = mBubbleManager->createBubble(true);
    bubble->setPosition(position);
    addChild(bubble, kLauncherBubbleZ, tag);
    return bubble;
}

void BubbleMap::initRoute() {
    mRoute = Route::createRoute();
    mRoute->retain();
    addChild(mRoute, kRouteZ);
}

void BubbleMap::initNormalSprite() {
    engine::Sprite* cap = engine::Sprite::createWithSpriteFrameName("game_cap.png");
    if (cap != nullptr) {
        cap->setAnchorPoint(engine::Vec2{0.0f, 0.0f});
        cap->setPosition(0.0f, 0.0f);
        addChild(cap, kGameCapZ);
    }
    mDeadLine = DeadLine::createDeadLine();
    if (mDeadLine != nullptr) {
        mDeadLine->retain();
        addChild(mDeadLine, kDeadLineZ);
    }
}

void BubbleMap::playStartAnimation() {
    if (mGameType == World2) {
        // The scroll goes first because it sets mOpeningScroll. With both caption frames missing,
        // showCaption reaches onGoArrived at once, and there that flag decides who starts the
        // turn.
        scrollToStartLine();
    }
    KxConfig::getConfig()->playSound(kSoundReadyGo);
    showCaption("ready.png", &BubbleMap::onReadyArrived);
}

void BubbleMap::scrollToStartLine() {
    int lowestRow = -1;
    for (const BubbleIndex::Entry& entry : mBubbles) {
        lowestRow = std::max(lowestRow, entry.pos.row);
    }
    if (lowestRow < 0) {
        return;
    }
    const float lowestY = mBubbleLayer->getRowOrigins()[lowestRow].y + mBubbleLayer->getPositionY();
    // A dy above zero means the lowest row is below the start line. A line at 700 and a row at
    // -300 give 1000 points, a scroll of 2 seconds.
    const float dy = kBoardStartLine - lowestY;
    if (dy <= 0.0f) {
        // Already at or above the start line: no scroll, the captions start the first turn.
        return;
    }
    // Hands the start of the first turn to the end of the scroll; onGoArrived then leaves it
    // alone, so startFirstTurn runs once whichever ends first.
    mOpeningScroll = true;
    mBubbleLayer->runAction(engine::Sequence::create(
        engine::MoveBy::create(dy / kOpeningScrollSpeed, engine::Vec2{0.0f, dy}),
        engine::CallFunc::create([this]() { startFirstTurn(); })));
}

void BubbleMap::showCaption(const std::string& frameName, void (BubbleMap::*whenArrived)()) {
    engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName(frameName);
    // A missing image skips the caption but not the step after it, so the first turn still comes.
    if (caption == nullptr) {
        (this->*whenArrived)();
        return;
    }
    caption->setPosition(kCaptionStart);
    addChild(caption, kCaptionZ);
    caption->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveTo::create(kCaptionDuration, kCaptionEnd)),
        engine::CallFuncN::create([this, whenArrived](engine::Node* node) {
            node->removeFromParent();
            (this->*whenArrived)();
        })));
}

void BubbleMap::onReadyArrived() {
    showCaption("go.png", &BubbleMap::onGoArrived);
}

void BubbleMap::onGoArrived() {
    if (!mOpeningScroll) {
        startFirstTurn();
    }
}

void BubbleMap::startFirstTurn() {
    openTouchEvent();
    // Before any flight step of the same frame: a loss found in a frame holds against a key the
    // shot reaches later in that frame.
    scheduleUpdateWithPriority(kBoardUpdatePriority);
    setState(Ready);
}

void BubbleMap::returnToMainMenu() {
    engine::Director::getInstance()->replaceScene(SceneFlow::createMenuScene());
}

void BubbleMap::onExit() {
    engine::Layer::onExit();
    if (mTouchListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener);
        mTouchListener = nullptr;
    }
    if (mBubbleManager != nullptr) {
        // The bubbles go before the layer and the manager: freeBubble needs the manager, and the
        // flying bubble is looked up in the layer.
        freeLauncherBubbles();
        freeIndexedBubbles();
        freeDetachedBubbles();
    }
    if (mBubbleLayer != nullptr) {
        mBubbleLayer->removeFromParent();
        mBubbleLayer->release();
        // Null tells the destructor that this reference has been given back already.
        mBubbleLayer = nullptr;
    }
    delete mCollisionManager;
    mCollisionManager = nullptr;
    delete mBubbleManager;
    mBubbleManager = nullptr;
    delete mCombo;
    mCombo = nullptr;
}

void BubbleMap::freeLauncherBubbles() {
    mBubbleManager->freeBubble(static_cast<Bubble*>(getChildByTag(kCurrentBubbleTag)));
    mBubbleManager->freeBubble(static_cast<Bubble*>(getChildByTag(kNextBubbleTag)));
    if (mBubbleLayer != nullptr) {
        // The flying bubble is looked up in the layer, unlike the two of the launcher, which are
        // children of the board.
        mBubbleManager->freeBubble(static_cast<Bubble*>(mBubbleLayer->getChildByTag(kFlyingBubbleTag)));
    }
}

void BubbleMap::freeIndexedBubbles() {
    if (mBubbles.empty()) {
        return;
    }
    engine::log("mBubbles.size : %lu", static_cast<unsigned long>(mBubbles.size()));
    for (const BubbleIndex::Entry& entry : mBubbles) {
        mBubbleManager->freeBubble(entry.bubble);
    }
    // Emptied so that a second pass does not free the same bubbles.
    mBubbles.clear();
}

void BubbleMap::freeDetachedBubbles() {
    // Delayed bursts and falling bubbles end here when the board goes before they finish;
    // freeDetachedBubble then no longer finds them in the set.
    for (Bubble* bubble : mDetachedBubbles) {
        mBubbleManager->freeBubble(bubble);
    }
    mDetachedBubbles.clear();
}

BubbleMap::~BubbleMap() {
    for (engine::Node* node : {static_cast<engine::Node*>(mRoute), static_cast<engine::Node*>(mBattery),
                               static_cast<engine::Node*>(mDeadLine)}) {
        // These are null when the level failed to load, since init stopped before making them.
        if (node != nullptr) {
            node->release();
        }
    }
    for (engine::SpriteFrame* frame : mBurstFrames) {
        if (frame != nullptr) {
            frame->release();
        }
    }
    // A board that never entered a scene still holds what init() built.
    if (mBubbleManager != nullptr) {
        freeLauncherBubbles();
        freeIndexedBubbles();
        freeDetachedBubbles();
    }
    if (mBubbleLayer != nullptr) {
        mBubbleLayer->release();
    }
    // After onExit these are null and delete does nothing; otherwise the manager goes only once
    // the bubbles have been given back to it.
    delete mCollisionManager;
    delete mBubbleManager;
    delete mCombo;
}
