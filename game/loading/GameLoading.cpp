// GameLoading: the loading screen between the level list and a level.
#include "loading/GameLoading.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/TextLabel.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "platform/CrossUtil.h"
#include "resources/AtlasFiles.h"

GameLoading* GameLoading::createGameLoading(GameType gameType, int level) {
    GameLoading* layer = new GameLoading();
    layer->gameType = gameType;
    layer->level = level;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GameLoading::GameLoading() : count(0), level(0), gameType(World1), mAlive(std::make_shared<bool>(true)) {}

GameLoading::~GameLoading() {
    *mAlive = false;
}

bool GameLoading::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The help pages that come before level 1 still use the menu atlases.
    if (level != 1) {
        CrossUtil::releaseOutGamesRes();
    }
    engine::TextLabel* label = engine::TextLabel::create("Loading...", kDefaultFont, 40);
    label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    label->setPosition(360.0f, 640.0f);
    addChild(label);
    asynLoadImages();
    return true;
}

void GameLoading::asynLoadImages() {
    requestAtlas(kInGamesSingleTexture, kInGamesSinglePlist);
    requestAtlas(kInGamesTiledTexture, kInGamesTiledPlist);
    requestAtlas(kUsInGamesTexture, kUsInGamesPlist);
}

void GameLoading::check() {
    if (count < kLoadCount) {
        return;
    }
    engine::Scene* next =
        level == 1 ? SceneFlow::createHelpScene(gameType, 1) : Game::createGame(gameType, level);
    if (!next) {
        engine::log("level %d of world %d could not be built", level, static_cast<int>(gameType));
        next = SceneFlow::createMenuScene();
    }
    engine::Director::getInstance()->replaceScene(next);
}

void GameLoading::requestAtlas(const char* textureFile, const char* plistFile) {
    std::shared_ptr<bool> alive = mAlive;
    engine::TextureCache::instance().addImageAsync(
        textureFile, [this, alive, textureFile, plistFile](engine::Texture* texture) {
            if (*alive) {
                completeAtlas(texture, textureFile, plistFile);
            }
        });
}

void GameLoading::completeAtlas(engine::Texture* texture, const char* textureFile, const char* plistFile) {
    if (texture) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plistFile, texture);
    } else {
        engine::log("%s could not be loaded; its frames are missing", textureFile);
    }
    ++count;
    check();
}
