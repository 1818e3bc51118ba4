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
#include "loading/AtlasFrames.h"
#include "platform/CrossUtil.h"
#include "replay/ReplaySession.h"
#include "resources/AtlasFiles.h"
#include "resources/Catalogues.h"

// Shows a label while three atlases load in the background, then replaces itself with the help
// pages, the level or, on failure, the menu. The game type and level are stored before init,
// because init reads the level and starts the loads. Each load's callback adds its frames, raises
// the count and calls check, which acts once the count reaches kLoadCount. A shared flag tells
// callbacks whether the layer still exists, since they can outlive it.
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

// The level and game type set here are only defaults, which createGameLoading overwrites before
// init runs.
GameLoading::GameLoading() : count(0), level(0), gameType(World1), mAlive(std::make_shared<bool>(true)) {}

// Pending callbacks hold their own reference to the flag, so it outlives the layer and can still
// tell them to stop.
GameLoading::~GameLoading() {
    *mAlive = false;
}

bool GameLoading::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The help pages that come before level 1 still use the menu atlases.
    if (level != 1) {
        // Runs for levels other than 1 only, and before the in-game atlases are requested.
        CrossUtil::releaseOutGamesRes();
    }
    engine::TextLabel* label = engine::TextLabel::create("Loading...", kDefaultFont, 40);
    label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    label->setPosition(360.0f, 640.0f);
    addChild(label);
    asynLoadImages();
    return true;
}

// The number of requests must equal kLoadCount. With fewer, check would never go on; with more, it
// would change the scene before the last atlas had arrived, and could do so again when that one
// completed.
void GameLoading::asynLoadImages() {
    requestAtlas(kInGamesSingleTexture, kInGamesSinglePlist);
    requestAtlas(kInGamesTiledTexture, kInGamesTiledPlist);
    requestAtlas(kUsInGamesTexture, kUsInGamesPlist);
}

// Called after every completion, whatever the order of arrival: the first two calls return here
// and the third decides.
void GameLoading::check() {
    if (count < kLoadCount) {
        return;
    }
    // Looked up only now, since a frame may come from any of the three atlases. The test also
    // stands before the help pages, so level 1 returns to the menu as well when a picture is
    // missing.
    const std::string missing = firstMissingPicture();
    if (!missing.empty()) {
        // The board cannot be drawn (nor aimed) without its pictures.
        engine::log("GameLoading: the in-game picture \"%s\" is missing; level %d of world %d is not opened, "
                    "back to the menu",
                    missing.c_str(), level, static_cast<int>(gameType));
        engine::Director::getInstance()->replaceScene(SceneFlow::createMenuScene());
        return;
    }
    // A replay or a challenge goes straight to its level.
    engine::Scene* next = level == 1 && !ReplaySession::isActive() ? SceneFlow::createHelpScene(gameType, 1)
                                                                   : Game::createGame(gameType, level);
    // Null here means that the chosen scene could not be built; the menu takes its place so that
    // replaceScene gets a scene to show.
    if (!next) {
        engine::log("level %d of world %d could not be built", level, static_cast<int>(gameType));
        next = SceneFlow::createMenuScene();
    }
    engine::Director::getInstance()->replaceScene(next);
}

// The two names are captured as bare pointers, so they must stay valid until the load is answered;
// the atlas constants passed by asynLoadImages do.
void GameLoading::requestAtlas(const char* textureFile, const char* plistFile) {
    std::shared_ptr<bool> alive = mAlive;
    engine::TextureCache::instance().addImageAsync(
        textureFile, [this, alive, textureFile, plistFile](engine::Texture* texture) {
            // The flag is tested before any use of this, which may point to a deleted layer by the
            // time the texture arrives.
            if (*alive) {
                completeAtlas(texture, textureFile, plistFile);
            }
        });
}

// The frames go in before the count rises, because the third completion makes check search for
// them at once. A null texture counts too: the screen moves on, and the gap shows up as a missing
// frame.
void GameLoading::completeAtlas(engine::Texture* texture, const char* textureFile, const char* plistFile) {
    addAtlasFrames(texture, textureFile, plistFile);
    ++count;
    check();
}

// Returns the first gap in list order, so the log names one picture even when a whole atlas
// failed. A frame that the play scene newly depends on belongs in this list, or its absence goes
// unnoticed until play.
std::string GameLoading::firstMissingPicture() {
    // Every frame of the in-game catalogue; the play scene takes them for granted.
    const std::string* const frames[] = {&INGAMES.aim_at_unable,
                                         &INGAMES.btn_home,
                                         &INGAMES.btn_next,
                                         &INGAMES.btn_replay,
                                         &INGAMES.btn_resume,
                                         &INGAMES.arrow_appearance,
                                         &INGAMES.ball_1_dismiss,
                                         &INGAMES.ball_1,
                                         &INGAMES.ball_2_dismiss,
                                         &INGAMES.ball_2,
                                         &INGAMES.ball_3_dismiss,
                                         &INGAMES.ball_3,
                                         &INGAMES.ball_4_dismiss,
                                         &INGAMES.ball_4,
                                         &INGAMES.ball_5_dismiss,
                                         &INGAMES.ball_5,
                                         &INGAMES.ball_6_dismiss,
                                         &INGAMES.ball_6,
                                         &INGAMES.ball_7_dismiss,
                                         &INGAMES.ball_7,
                                         &INGAMES.ball_air_dismiss,
                                         &INGAMES.ball_air,
                                         &INGAMES.ball_coin,
                                         &INGAMES.battery,
                                         &INGAMES.bomb_ball_animation,
                                         &INGAMES.btn_exchange,
                                         &INGAMES.btn_pause,
                                         &INGAMES.circle,
                                         &INGAMES.combo,
                                         &INGAMES.cursor,
                                         &INGAMES.deadline,
                                         &INGAMES.failbg,
                                         &INGAMES.game_cap,
                                         &INGAMES.game_front_bg,
                                         &INGAMES.go,
                                         &INGAMES.key_animation,
                                         &INGAMES.magic_animation,
                                         &INGAMES.magic_position,
                                         &INGAMES.off,
                                         &INGAMES.on,
                                         &INGAMES.pausebg,
                                         &INGAMES.progress_background,
                                         &INGAMES.progress_front,
                                         &INGAMES.progress_mid,
                                         &INGAMES.push_animation,
                                         &INGAMES.push_down_bg,
                                         &INGAMES.push_down,
                                         &INGAMES.ready,
                                         &INGAMES.rocket_animation,
                                         &INGAMES.rocket_appearance,
                                         &INGAMES.saveme_dialog,
                                         &INGAMES.win_star_bg,
                                         &INGAMES.win_star,
                                         &INGAMES.winbg,
                                         &INGAMES.worldbg1};
    const engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    for (const std::string* frame : frames) {
        // Asks the cache by frame name, so it catches both an atlas that did not load and a plist
        // that lacks the frame.
        if (!cache.hasSpriteFrame(*frame)) {
            return *frame;
        }
    }
    // The information bar, and with it the pause dialog and the back key, is made of these labels.
    if (engine::TextureCache::instance().addImage(LBL.number) == nullptr) {
        return LBL.number;
    }
    // The empty string is the all-present answer that check tests with empty().
    return {};
}
