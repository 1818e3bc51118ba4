// Game: the play scene of one level.
#include "app/Game.h"

#include "engine/scene/Sprite.h"
#include "platform/CrossUtil.h"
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
    initBg();
    // TEMPORARY (revert when the board and the information bar land): the board at z-order 0 and
    // the information bar at z-order 2 are created here.

    CrossUtil::showBannerAtTop();
    return true;
}

void Game::initBg() {
    addBackground(INGAMES.worldbg1, engine::Vec2{0.0f, 0.0f}, 0);
    addBackground(INGAMES.game_front_bg, engine::Vec2{0.0f, 239.0f}, 1);
}

void Game::addBackground(const std::string& frameName, engine::Vec2 position, int zOrder) {
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(frameName)) {
        background->setAnchorPoint(engine::Vec2{0.0f, 0.0f});
        background->setPosition(position);
        addChild(background, zOrder);
    }
}

void Game::addScore(int points) {
    mScore += points;
}
