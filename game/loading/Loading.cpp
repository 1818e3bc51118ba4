// Loading: the start-up loading screen.
#include "loading/Loading.h"

#include "app/Constants.h"
#include "app/SceneFlow.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/BandMirror.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "loading/AtlasFrames.h"
#include "engine/textures/TextureKey.h"
#include "resources/AtlasFiles.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

// The effects in preload order; the background music is preloaded on its own before them.
const char* const kPreloadedEffects[] = {
    kSoundAwardScore,    kSoundBomb,         kSoundChangeBubble, kSoundClick,         kSoundGameFail,
    kSoundInspire,       kSoundMagicDismiss, kSoundReadyGo,      kSoundRocket,        kSoundShoot,
    kSoundStarLevelBomb, kSoundStick,        kSoundWillDied,     kSoundDestroyBubble, kSoundArrow,
    kSoundWin,           kSoundPushUp,       kSoundCoinAdd,      kSoundHitWall,       kSoundAimAt,
};

} // namespace

// Prepares what the game needs before its first menu: it opens the database, preloads the audio,
// and requests atlases and label images in the background. Each answered request, successful or
// not, raises one shared count, and check leaves for the next scene once kLoadCount is reached.
// The texture key has to be handed over before the first request. As loads may outlast the screen,
// their callbacks test a shared flag before touching it.
Loading* Loading::create() {
    Loading* layer = new Loading();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Loading::Loading() : count(0), mAlive(std::make_shared<bool>(true)) {}

// The callbacks share ownership of the flag, so they can still read it after the layer is gone.
Loading::~Loading() {
    *mAlive = false;
}

// Loads the host decoded while the window opened are answered as the screen first shows, so the
// main menu can replace it before it is ever drawn.
void Loading::onEnter() {
    engine::Layer::onEnter();
    // Comes after the base onEnter, since these answers can complete the count and make check
    // replace the scene right here.
    engine::TextureCache::instance().answerDecoded();
}

void Loading::onExit() {
    engine::Layer::onExit();
    // The background picture serves this screen alone, so its texture is dropped from the cache on
    // leaving.
    engine::TextureCache::instance().removeTextureForKey(kLoadingImage);
}

bool Loading::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // A missing background is not fatal: the screen stays bare and loading goes on.
    if (engine::Sprite* background = engine::Sprite::create(kLoadingImage)) {
        background->setAnchorPoint(engine::Vec2{0.0f, 0.0f});
        background->setPosition(0.0f, 0.0f);
        addChild(background);
        addChild(engine::BandMirror::create(background), -1);
    }
    DBUtil::initDB("images", "bub");
    loadAudios();
    loadImages();
    return true;
}

void Loading::loadAudios() {
    KxConfig* config = KxConfig::getConfig();
    config->preLoadMusic(kSoundMainBgMusic);
    for (const char* effect : kPreloadedEffects) {
        config->preLoadSounds(effect);
    }
}

// Six requests are made here, and kLoadCount has to agree: too low a value leaves early, too high
// a one never leaves.
void Loading::loadImages() {
    handOverTextureKey();
    requestAtlas(kPublicTexture, kPublicPlist, "public load complete");
    requestAtlas(kOutGamesTexture, kOutGamesPlist, "out_games load complete");
    requestAtlas(kOutGamesBtnTexture, kOutGamesBtnPlist, nullptr);
    requestImage(LBL.combo_text);
    requestImage(LBL.number);
    requestImage(LBL.score_number);
}

void Loading::check() {
    if (count < kLoadCount) {
        return;
    }
    engine::log("check....");
    engine::Director::getInstance()->replaceScene(SceneFlow::createSceneAfterLoading());
}

void Loading::handOverTextureKey() {
    // The key stays set for the rest of the process, so the in-game loads use it too. Without the
    // setting the textures are expected plain.
    if (auto key = engine::TextureKey::fromEnvironment()) {
        // The key is passed on in its four parts, by index.
        for (int part = 0; part < 4; ++part) {
            engine::TextureCache::instance().setTextureKeyPart(part, key->parts[part]);
        }
    }
}

void Loading::requestAtlas(const char* textureFile, const char* plistFile, const char* completeLog) {
    std::shared_ptr<bool> alive = mAlive;
    engine::TextureCache::instance().addImageAsync(
        textureFile, [this, alive, textureFile, plistFile, completeLog](engine::Texture* texture) {
            if (!*alive) {
                return;
            }
            completeAtlas(texture, textureFile, plistFile);
            // A null completeLog means no message. The line runs after check may have replaced the
            // scene, so it uses only captured values, not the layer.
            if (completeLog) {
                engine::log("%s", completeLog);
            }
        });
}

// The name is captured as a string copy, so the caller's string need not live until the answer.
void Loading::requestImage(const std::string& file) {
    std::shared_ptr<bool> alive = mAlive;
    engine::TextureCache::instance().addImageAsync(file, [this, alive, file](engine::Texture* texture) {
        if (*alive) {
            completeImage(texture, file.c_str());
        }
    });
}

void Loading::completeAtlas(engine::Texture* texture, const char* textureFile, const char* plistFile) {
    addAtlasFrames(texture, textureFile, plistFile);
    ++count;
    check();
}

// Unlike the in-game loading screen, nothing here checks for gaps: a failed image is logged,
// counted, and the start-up continues.
void Loading::completeImage(engine::Texture* texture, const char* file) {
    if (!texture) {
        engine::log("%s could not be loaded", file);
    }
    ++count;
    check();
}
