// FailLayer: the final score of a lost level, home and replay.
#include "overlays/FailLayer.h"

#include <string>

#include "app/Constants.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/BubbleMap.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "overlays/DialogSupport.h"
#include "platform/CrossUtil.h"
#include "replay/ReplaySession.h"
#include "resources/Res.h"
#include "storage/AchieveManager.h"
#include "storage/KxConfig.h"

namespace {

// Black at alpha 128 of 255, about half opaque, so the board still shows through behind the
// dialog.
const engine::Color4B kShade{0, 0, 0, 128};
const engine::Vec2 kPanelPosition{360.0f, 690.0f};
const engine::Vec2 kScoreLabelPosition{350.0f, 250.0f};
// Between the score and the buttons.
const engine::Vec2 kComparisonPosition{285.0f, 190.0f};
constexpr float kLabelScale = 0.8f;

engine::Director* director() {
    return engine::Director::getInstance();
}

} // namespace

// The layer is handed to autorelease only after init succeeded, which lets a failed one be deleted
// directly.
FailLayer* FailLayer::create() {
    auto* layer = new FailLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Gives back the reference taken by swallowTouchesBelow. The pointer is still null when init
// failed before the listener was made.
FailLayer::~FailLayer() {
    if (mTouchListener != nullptr) {
        mTouchListener->release();
    }
}

// Only takes the listener out of the dispatcher. The release waits for the destructor, so the
// pointer is still good here.
void FailLayer::onExit() {
    if (mTouchListener != nullptr) {
        director()->getEventDispatcher()->removeEventListener(mTouchListener);
    }
    engine::Layer::onExit();
}

bool FailLayer::init() {
    Game* game = Game::_globalGame;
    if (game == nullptr || !engine::Layer::init()) {
        return false;
    }
    addChild(engine::ColorLayer::createOverFrame(kShade));
    addPanel();

    // A game without a board counts as a combo of 0, so the checks below still run.
    const BubbleMap* board = game->getBubbleMap();
    const int maxCombo = board != nullptr ? board->getMaxCombo() : 0;
    engine::log("maxCombo : %d", maxCombo);
    // Nothing was stored for a lost level, so the star rule has nothing new to count.
    AchieveManager* rules = AchieveManager::getInstance();
    rules->checkLevel(game->getGameType(), game->getLevel());
    rules->checkCombo(maxCombo);
    rules->checkDestoryBubbleCount();

    swallowTouches();
    CrossUtil::showChartBoost();
    ReplaySession::levelEnded(0);
    return true;
}

// Relies on init having checked the global game, which it reads without a test of its own.
// Everything but the panel itself is placed in the panel's coordinates.
void FailLayer::addPanel() {
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(INGAMES.failbg);
    if (panel == nullptr) {
        engine::log("FailLayer: no panel picture %s", INGAMES.failbg.c_str());
        // An empty sprite stands in for the picture, so the score and both buttons still have a
        // parent and the player can leave the dialog.
        panel = engine::Sprite::create();
    }
    panel->setPosition(kPanelPosition);
    addChild(panel);

    const std::string score = std::to_string(Game::_globalGame->getScore());
    // The character map starts at '+', with cells of 32 x 40, so '0' is the sixth cell (code 48
    // against 43).
    if (engine::CharMapLabel* label = engine::CharMapLabel::create(score, LBL.number, 32, 40, '+')) {
        label->setScale(kLabelScale);
        label->setPosition(kScoreLabelPosition);
        // Anchored at its left edge, the number always starts at x 350 and grows to the right as
        // the score gets longer.
        label->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
        panel->addChild(label);
    }
    addDialogButtons(panel, {
                                {INGAMES.btn_home, {184.0f, 124.0f}, [this] { goHome(); }},
                                {INGAMES.btn_replay, {386.0f, 124.0f}, [this] { replayLevel(); }},
                            });
    if (ReplaySession::mode() == ReplaySession::Mode::Challenge) {
        addComparisonLine(panel, ReplaySession::comparison(Game::_globalGame->getScore()),
                          kComparisonPosition);
    }
}

void FailLayer::swallowTouches() {
    mTouchListener = swallowTouchesBelow(this);
}

void FailLayer::goHome() {
    director()->replaceScene(SceneFlow::createMenuScene());
}

// Game type and level are read from the game that was just lost, so the new scene starts the same
// level. With no game left there is nothing to repeat, and the player goes to the menu.
void FailLayer::replayLevel() {
    Game* game = Game::_globalGame;
    if (game == nullptr) {
        goHome();
        return;
    }
    director()->replaceScene(Game::createGame(game->getGameType(), game->getLevel()));
}
