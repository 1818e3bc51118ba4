/*
 * Starts the game headless in a temporary data folder and steps it through its loading screens
 * until a level is on the screen. start() makes the folder, configures the program, creates the
 * harness and then runs a first scene, giving up at the first step that fails. The destructor
 * takes down the harness, the texture caches and the folder, in that order.
 */
#include "levels/BotSession.h"

#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "app/SceneFlow.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "host/common/ProgramSetup.h"
#include "loading/Loading.h"
#include "resources/Res.h"

namespace {

// The start-up and in-game loads answer within a few frames; this bounds a broken resource tree.
constexpr int kMaxLoadingFrames = 600;
// A level other than 1 goes straight from its loading screen to the play scene.
constexpr int kWarmUpLevel = 2;

} // namespace

BotSession::BotSession(const std::string& resources) : mResources(resources) {}

BotSession::~BotSession() {
    mHarness.reset();
    // The pictures the loading screens put in the caches go with the session.
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    // The path is empty if no folder was made. The error code keeps a failed removal from throwing
    // out of the destructor.
    if (!mDataFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mDataFolder, ignored);
    }
}

bool BotSession::start() {
    // mkdtemp writes the real name over the X's, so the string must be writable and holds the
    // folder's path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "popcomb-bot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "popcomb-levels: cannot make a data folder\n");
        return false;
    }
    mDataFolder = pattern;
    host::Options options;
    options.headless = true;
    options.dataDir = mDataFolder.string();
    options.resources = mResources;
    if (!host::ProgramSetup::configure(options, mResources)) {
        return false;
    }
    mHarness = std::make_unique<engine::testing::HeadlessHarness>();
    Res::getInstance()->initRes();
    SceneFlow::setStartLevel(World1, kWarmUpLevel);
    engine::Scene* scene = engine::Scene::create();
    if (Loading* loading = Loading::create()) {
        scene->addChild(loading);
    }
    mHarness->run(scene);
    if (!stepUntilPlayScene()) {
        std::fprintf(stderr, "popcomb-levels: the game did not reach a level from \"%s\"\n",
                     mResources.c_str());
        return false;
    }
    return true;
}

void BotSession::preferLevelsFrom(const std::string& folder) {
    engine::Files& files = engine::Files::instance();
    std::vector<std::string> paths = files.searchPaths();
    // Goes ahead of the present paths, which keep their order; being absolute, it survives a
    // change of working directory.
    paths.insert(paths.begin(), std::filesystem::absolute(folder).lexically_normal().string());
    files.setSearchPaths(paths);
}

bool BotSession::stepUntilPlayScene() {
    for (int frame = 0; frame < kMaxLoadingFrames; ++frame) {
        mHarness->step();
        // The game object may exist before its scene is the running one, so both are checked.
        if (Game::_globalGame != nullptr &&
            engine::Director::getInstance()->getRunningScene() == Game::_globalGame) {
            return true;
        }
    }
    return false;
}
