// CrossUtil: the platform services facade and the atlas load and release steps.
#include "platform/CrossUtil.h"

#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "platform/AndroidBridge.h"
#include "resources/AtlasFiles.h"

namespace {

// Forwards the game's platform requests to AndroidBridge and loads and releases atlases through
// the engine's two caches. One flag, shared by the whole process, holds back score submission, the
// app list, the award query and the interstitial; it is off at start and stays as last set. The
// other requests pass through whatever the flag says. Atlas steps work on frames and texture
// together, since the frames cut from a texture are of use only with it.
bool quiet = false;

// Loads the texture first, because the frames are registered against the texture object that the
// cache returns.
void addAtlas(const char* textureFile, const char* plistFile) {
    // A missing texture is logged by the cache; its frames are then left out.
    if (engine::Texture* texture = engine::TextureCache::instance().addImage(textureFile)) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plistFile, texture);
    }
}

} // namespace

void CrossUtil::shareFacebook() {
    AndroidBridge::share();
}

void CrossUtil::shareReplay(const std::string& fragmentValue) {
    AndroidBridge::shareReplay(fragmentValue);
}

void CrossUtil::rank() {
    AndroidBridge::showLeardboard();
}

void CrossUtil::rating() {
    AndroidBridge::rating();
}

bool CrossUtil::canRate() {
    return AndroidBridge::hasRating();
}

void CrossUtil::submitScore(int score, int board) {
    if (quiet) {
        return;
    }
    AndroidBridge::submitScore(score, board);
}

void CrossUtil::showAndroidAppList() {
    if (quiet) {
        return;
    }
    AndroidBridge::showApplist();
}

int CrossUtil::getAndroidAwardCoins() {
    if (quiet) {
        // Zero means nothing to add, and the host is not asked at all, so an award stays waiting
        // there until a call made with the flag off.
        return 0;
    }
    return AndroidBridge::getAwardCoins();
}

// Not held back by the flag: it answers an award that the host has already handed out, and the
// host keeps that award until it hears.
void CrossUtil::androidAwardCoinsSaved() {
    AndroidBridge::awardCoinsSaved();
}

void CrossUtil::androidAwardCoinsRefused() {
    AndroidBridge::awardCoinsRefused();
}

void CrossUtil::showChartBoost() {
    if (quiet) {
        return;
    }
    AndroidBridge::showChartBoost();
}

void CrossUtil::showBannerAtTop() {
    AndroidBridge::showAdAtTop();
}

void CrossUtil::showBannerAtBottom() {
    AndroidBridge::showAdAtBottom();
}

void CrossUtil::hideBanner() {
    AndroidBridge::hideAdBanner();
}

void CrossUtil::alertRatingDialog() {}

void CrossUtil::setQuiet(bool on) {
    quiet = on;
}

bool CrossUtil::isQuiet() {
    return quiet;
}

void CrossUtil::trackAnalyticsView(const std::string& /*viewName*/) {}

void CrossUtil::loadOutGamesRes() {
    addAtlas(kOutGamesTexture, kOutGamesPlist);
    addAtlas(kOutGamesBtnTexture, kOutGamesBtnPlist);
}

// Undoes loadOutGamesRes for both atlases. For each one the frames go before their texture, so the
// frame cache no longer offers pieces of a texture that has left its cache.
void CrossUtil::releaseOutGamesRes() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    engine::TextureCache& textures = engine::TextureCache::instance();
    frames.removeSpriteFramesFromFile(kOutGamesPlist);
    textures.removeTextureForKey(kOutGamesTexture);
    frames.removeSpriteFramesFromFile(kOutGamesBtnPlist);
    textures.removeTextureForKey(kOutGamesBtnTexture);
}

// Drops both in-game atlases, again frames first and textures after.
void CrossUtil::releaseGameRes() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    engine::TextureCache& textures = engine::TextureCache::instance();
    frames.removeSpriteFramesFromFile(kInGamesSinglePlist);
    frames.removeSpriteFramesFromFile(kInGamesTiledPlist);
    textures.removeTextureForKey(kInGamesSingleTexture);
    textures.removeTextureForKey(kInGamesTiledTexture);
}

void CrossUtil::loadHelpRes() {
    // Here the frame cache is given the texture's file name and not a loaded texture, so this path
    // does not go through addAtlas.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kHelpPlist, kHelpTexture);
}

void CrossUtil::releaseHelpRes() {
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(kHelpPlist);
    engine::TextureCache::instance().removeTextureForKey(kHelpTexture);
}
