// The game loading screen and the play scene: which atlases stay, which scene follows, and the
// global game pointer across replays.
#include "loading/GameLoading.h"

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "board/LevelReader.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "menus/HelpLayer.h"
#include "platform/CrossUtil.h"
#include "resources/Res.h"
#include "shell_fixture.h"
#include "storage/KxConfig.h"

namespace {

// Drives the loading screen between the menu and a level, and checks which scene replaces it,
// which atlases stay cached and where Game::_globalGame points. The set-up loads the menu atlases
// first, so that a test can tell whether they were kept or released. loadLevel gives the loading
// screen a scene of its own and steps frames until the director runs another, which the test then
// examines. The caches belong to the whole process, so the tear-down empties them.
class GameLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::useFreshDataRoot(data);
        shelltest::usePackagedResources();
        // Has to follow usePackagedResources, which empties the search paths that initRes sets.
        Res::getInstance()->initRes();
        engine::AudioService::instance().useSilentBackend();
        engine::HostMethods::instance().clear();
        CrossUtil::loadOutGamesRes(); // as the main menu leaves them
    }
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }

    // Runs a scene holding the loading screen and steps until it is replaced; the new scene.
    engine::Scene* loadLevel(GameType type, int level) {
        engine::Scene* scene = engine::Scene::create();
        GameLoading* loading = GameLoading::createGameLoading(type, level);
        EXPECT_EQ(loading->getGameType(), type);
        EXPECT_EQ(loading->getLevel(), level);
        scene->addChild(loading);
        // The extra reference keeps the scene, and the loading layer inside it, alive after the
        // director has dropped it. getCount below reads the layer after that moment, so the
        // release must come last.
        scene->retain();
        harness.run(scene);
        harness.step();
        shelltest::stepUntil(harness, [&] { return director->getRunningScene() != scene; });
        // This holds for failed loads too: the tests with missing resources also pass through
        // here, so a load counts once it has ended, whatever its result.
        EXPECT_EQ(loading->getCount(), GameLoading::kLoadCount);
        scene->release();
        return director->getRunningScene();
    }

    // Frames and textures are cached separately and could be dropped separately, so both caches
    // are asked.
    static bool menuAtlasesLoaded() {
        auto& frames = engine::SpriteFrameCache::instance();
        auto& textures = engine::TextureCache::instance();
        return frames.hasSpriteFrame(OUTGAMES.main_bg) && frames.hasSpriteFrame(OUTGAMES.btn_help) &&
               textures.getTextureForKey("images/out_games/out_games.pvr.ccz") != nullptr &&
               textures.getTextureForKey("images/out_games/us/out_games_btn.pvr.ccz") != nullptr;
    }
    // Asks only the frame cache, unlike the check for the menu atlases.
    static bool inGameAtlasesLoaded() {
        auto& frames = engine::SpriteFrameCache::instance();
        return frames.hasSpriteFrame(INGAMES.worldbg1) && frames.hasSpriteFrame(INGAMES.ball_1) &&
               frames.hasSpriteFrame(INGAMES.ready);
    }

    shelltest::TempDir data{"gameloading"};
    // Members are constructed before SetUp runs and in this order, so the harness exists before
    // the director is fetched and before the first atlas is loaded.
    engine::testing::HeadlessHarness harness;
    engine::Director* director = engine::Director::getInstance();
};

TEST_F(GameLoadingTest, FirstLevelKeepsTheMenuAtlasesAndOpensTheHelpPages) {
    engine::Scene* next = loadLevel(World2, 1);
    ASSERT_NE(next, nullptr);
    // Level 1 does not open the play scene at once; the help layer comes in between, with the menu
    // atlases still loaded.
    EXPECT_EQ(dynamic_cast<Game*>(next), nullptr);
    ASSERT_EQ(next->getChildrenCount(), 1u);
    auto* help = dynamic_cast<HelpLayer*>(next->getChildren().front());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getMode(), 1); // before a level: its play button starts it
    EXPECT_TRUE(menuAtlasesLoaded());
    EXPECT_TRUE(inGameAtlasesLoaded());
}

TEST_F(GameLoadingTest, OtherLevelsReleaseTheMenuAtlasesAndOpenTheGame) {
    engine::Scene* next = loadLevel(World2, 7);
    auto* game = dynamic_cast<Game*>(next);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameType(), World2);
    EXPECT_EQ(game->getLevel(), 7);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(Game::_globalGame, game);
    // The frame and the texture are checked separately, since removing the frames alone would
    // leave the large picture in memory.
    EXPECT_FALSE(engine::SpriteFrameCache::instance().hasSpriteFrame(OUTGAMES.main_bg));
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey("images/out_games/out_games.pvr.ccz"),
              nullptr);
    EXPECT_TRUE(inGameAtlasesLoaded());
}

TEST_F(GameLoadingTest, FailedAtlasLoadsStillEndTheLoadingScreen) {
    shelltest::TempDir emptyResources{"gameloading-res"};
    // Changed after SetUp has loaded the menu atlases, so the loads that fail are those of the
    // loading screen.
    engine::Files::instance().setResourceRoot(emptyResources.str());
    engine::Scene* next = loadLevel(World1, 5);
    ASSERT_NE(next, nullptr);
    // Without its pictures the level cannot be played: the menu comes back instead of a crash.
    EXPECT_EQ(dynamic_cast<Game*>(next), nullptr);
    EXPECT_TRUE(harness.logContains("level 5 of world 1 is not opened, back to the menu"));
    for (const char* texture :
         {"images/in_games/in_games_single.pvr.ccz", "images/in_games/in_games_tiled.pvr.ccz",
          "images/in_games/us/us_ingames.pvr.ccz"}) {
        EXPECT_TRUE(harness.logContains(std::string(texture) + " could not be loaded")) << texture;
    }
    // Put back before emptyResources is destroyed, or the file service would go on pointing at a
    // removed folder.
    shelltest::usePackagedResources();
}

TEST_F(GameLoadingTest, WithoutTheNumberImageTheLevelGoesBackToTheMenu) {
    // Without the search path "number.png" is nowhere to be found; nothing holds it yet.
    engine::Files::instance().setSearchPaths({});
    engine::Scene* next = loadLevel(World1, 5);
    // Restored ahead of the assertions, because a failing ASSERT leaves the test at once.
    Res::getInstance()->initRes();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<Game*>(next), nullptr);
    EXPECT_TRUE(harness.logContains("the in-game picture \"number.png\" is missing"));
}

TEST_F(GameLoadingTest, ReplayPointsTheGlobalGameAtTheNewSceneAndLeavingClearsIt) {
    auto* first = dynamic_cast<Game*>(loadLevel(World1, 4));
    ASSERT_NE(first, nullptr);
    harness.step(30);
    first->addScore(150);
    first->addScore(25);
    EXPECT_EQ(first->getScore(), 175);
    // The expected number is read from the level file directly, so it does not come from the game
    // under test.
    auto layout = LevelReader::load(LevelReader::levelPath(World1, 4));
    ASSERT_TRUE(layout);
    // An empty layout would let the later comparison of counts pass with 0 on both sides.
    ASSERT_GT(layout->bubbleCount, 0);

    // The second game is created while the first still exists, so the old destructor runs after
    // the pointer has moved on. A destructor that cleared it without comparing would leave the
    // replay without its global pointer.
    Game* replay = Game::createGame(World1, 4);
    ASSERT_NE(replay, nullptr);
    director->replaceScene(replay);
    harness.step(2); // the first scene is destroyed; it must not clear the replay's pointer
    EXPECT_EQ(director->getRunningScene(), replay);
    EXPECT_EQ(Game::_globalGame, replay);
    EXPECT_EQ(replay->getScore(), 0);
    EXPECT_EQ(replay->getTotalBubbleCount(), layout->bubbleCount);
    EXPECT_NE(replay->getBubbleMap(), nullptr);
    EXPECT_NE(replay->getInfoLayer(), nullptr);

    director->replaceScene(engine::Scene::create());
    harness.step(2);
    // With no game to follow, the pointer must become null, or it would be left pointing at a
    // destroyed scene.
    EXPECT_EQ(Game::_globalGame, nullptr);
}

// The second world's opening scroll stands in for any motion of a game in progress.
TEST_F(GameLoadingTest, BackgroundMidPlaySavesTheSettingsAndForegroundResumesWhereItStood) {
    auto* game = dynamic_cast<Game*>(loadLevel(World2, 7));
    ASSERT_NE(game, nullptr);
    engine::Node* layer = game->getBubbleMap()->getBubbleLayer();
    harness.step(2);
    const float before = layer->getPositionY();
    harness.step();
    // The distance covered in one frame is the measure for the resume check at the end.
    const float step = layer->getPositionY() - before;
    ASSERT_GT(step, 0.0f) << "the board scrolls into place";

    KxConfig::getConfig()->addCoins(7);
    AppDelegate app;
    app.applicationDidEnterBackground();
    const float stopped = layer->getPositionY();
    harness.step(30);
    EXPECT_EQ(layer->getPositionY(), stopped);
    // Reads the file again, so the balance below comes from disk and not from memory: the default
    // 200 plus 7 is 207.
    engine::Preferences::instance().load();
    EXPECT_EQ(engine::Preferences::instance().getInt("kPreference_coin", 0), 207);

    app.applicationWillEnterForeground();
    harness.step();
    // The first frame after the return moves the board by one frame's distance. If the 30 frames
    // spent in the background were made up for, it would jump many times as far.
    EXPECT_NEAR(layer->getPositionY() - stopped, step, 1e-3);
}

} // namespace

namespace {

TEST(SceneFlowTest, StartLevelSkipsTheMenuThroughTheGameLoadingScreen) {
    shelltest::TempDir data{"startlevel"};
    shelltest::useFreshDataRoot(data);
    engine::testing::HeadlessHarness harness;
    SceneFlow::setStartLevel(World2, 3);
    engine::Scene* scene = SceneFlow::createSceneAfterLoading();
    // The start level is state shared by the process, so it is set back at once, before an
    // assertion can leave the test.
    SceneFlow::setStartLevel(World1, 0);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* loading = dynamic_cast<GameLoading*>(scene->getChildren().front());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getGameType(), World2);
    EXPECT_EQ(loading->getLevel(), 3);
    shelltest::finishTextureLoads(harness);
}

} // namespace
