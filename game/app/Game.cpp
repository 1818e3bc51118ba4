// Game: the play scene of one level.
#include "app/Game.h"

#include "board/BubbleMap.h"
#include "engine/scene/BandMirror.h"
#include "engine/scene/Sprite.h"
#include "overlays/InfoLayer.h"
#include "platform/CrossUtil.h"
#include "replay/ReplaySession.h"
#include "resources/Res.h"

Game* Game::_globalGame = nullptr;

Game* Game::createGame(GameType type, int level) {
    Game* game = new Game(type, level);
    if (game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Game::Game(GameType type, int level) : mGameType(type), mLevel(level) {}

Game::~Game() {
    if (mInfoLayer) {
        mInfoLayer->release();
    }
    if (mBubbleMap) {
        mBubbleMap->release();
    }
    // Nothing may reach a freed scene through the global pointer.
    if (_globalGame == this) {
        _globalGame = nullptr;
    }
}

bool Game::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    _globalGame = this;
    // Before the board draws its first random number.
    ReplaySession::levelBuilding(mGameType, mLevel);
    initBg();

    // A part that cannot be built has logged why; the scene goes on without it rather than leaving
    // its caller with no scene at all.
    mBubbleMap = BubbleMap::createBubbleMap(mGameType, mLevel);
    if (mBubbleMap) {
        mBubbleMap->retain();
        addChild(mBubbleMap, 0);
    }
    mInfoLayer = InfoLayer::createInfoLayer(mGameType, mLevel);
    if (mInfoLayer) {
        mInfoLayer->retain();
        addChild(mInfoLayer, 2);
    }

    CrossUtil::showBannerAtTop();
    return true;
}

void Game::onEnter() {
    engine::Scene::onEnter();
    ReplaySession::levelEntered(this);
}

void Game::onExit() {
    ReplaySession::levelLeft();
    engine::Scene::onExit();
}

void Game::initBg() {
    // The sky runs on into the bands around the design area; the walls and the board stay inside.
    if (engine::Sprite* sky = addBackground(INGAMES.worldbg1, engine::Vec2{0.0f, 0.0f}, 0)) {
        addChild(engine::BandMirror::create(sky), -1);
    }
    addBackground(INGAMES.game_front_bg, engine::Vec2{0.0f, 239.0f}, 1);
}

engine::Sprite* Game::addBackground(const std::string& frameName, engine::Vec2 position, int zOrder) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(frameName);
    if (background != nullptr) {
        background->setAnchorPoint(engine::Vec2{0.0f, 0.0f});
        background->setPosition(position);
        addChild(background, zOrder);
    }
    return background;
}

void Game::addScore(int points) {
    if (!mScoreClosed) {
        mScore += points;
    }
}
