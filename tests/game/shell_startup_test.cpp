// Start-up: the design-resolution policy, the loading screen's six loads and its move to the menu.
#include "app/AppDelegate.h"
#include "app/GUIScene.h"

#include <cmath>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureKey.h"
#include "host/common/SharedHost.h"
#include "host/desktop/DesktopHost.h"
#include "loading/Loading.h"
#include "menus/MainMenu.h"
#include "resources/Res.h"
#include "shell_fixture.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

using engine::ResolutionPolicy;

// The window the harness opens for one run. The same numbers name the run, so two entries of equal
// size would clash.
struct FrameShape {
    int width;
    int height;
};

class ResolutionPolicyTest : public ::testing::TestWithParam<FrameShape> {
protected:
    // Both caches are process-wide singletons, so what one run's start-up loaded would still be
    // found by the next test. Frames go before the textures they are cut from.
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }
};

TEST_P(ResolutionPolicyTest, StartUpShowsTheWholeDesignAreaUnstretched) {
    const FrameShape& frame = GetParam();
    // Start from the stretching policy, so only the start-up can set the uniform one.
    shelltest::TempDir data{"policy"};
    shelltest::useFreshDataRoot(data);
    engine::testing::HeadlessHarness harness(frame.width, frame.height, ResolutionPolicy::ExactFit);
    AppDelegate app;
    // An ASSERT rather than an EXPECT, because the checks below read the view of a start-up that
    // succeeded.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ShowAll);
    EXPECT_EQ(view->getDesignResolutionSize().width, 720.0f);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1280.0f);
    // Equal scales mean no stretching, and the smaller of the two ratios is the one that shows the
    // whole area. For 1536x2048 the ratios are 1536/720 = 2.13 and 2048/1280 = 1.6, so 1.6 applies
    // and the area becomes 1152x2048, starting at x = 192.
    EXPECT_EQ(view->getScaleX(), view->getScaleY());
    // The design area touches two opposite edges of the frame and is centred between the others.
    const engine::Rect& area = view->getViewportRect();
    // Which side fits depends on the shape: 1170x2532 is filled across the width, 800x500 over the
    // height. Hence the "or", with half a pixel for rounding.
    EXPECT_TRUE(std::abs(area.size.width - float(frame.width)) < 0.5f ||
                std::abs(area.size.height - float(frame.height)) < 0.5f);
    // Equal margins are checked without naming them: twice the origin plus the size must give the
    // frame back. With 1536x2048 that is 192 * 2 + 1152 = 1536.
    EXPECT_NEAR(area.origin.x * 2 + area.size.width, float(frame.width), 0.01f);
    EXPECT_NEAR(area.origin.y * 2 + area.size.height, float(frame.height), 0.01f);
    // Start-up has texture loads under way and this test doesn't wait for the menu. They are
    // finished here while the app and the harness still exist, so none is left to complete during
    // a later test.
    shelltest::finishTextureLoads(harness);
}

// Tablets, the common phone shapes (16:9, 19.5:9, 20:9), a window wider than tall.
INSTANTIATE_TEST_SUITE_P(Frames, ResolutionPolicyTest,
                         ::testing::Values(FrameShape{1536, 2048}, FrameShape{1080, 1920},
                                           FrameShape{1280, 1920}, FrameShape{680, 1000},
                                           FrameShape{1170, 2532}, FrameShape{1080, 2400},
                                           FrameShape{800, 500}),
                         [](const ::testing::TestParamInfo<FrameShape>& info) {
                             // Gives names such as "1536x2048". The framework takes only letters,
                             // digits and underscores in a parameter name, so the separator has to
                             // be a letter.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The two directories are members and the harness is a local of each test, so the harness is gone
// before TearDown empties the caches and before the directories are destroyed.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::useFreshDataRoot(data);
        engine::AudioService::instance().useSilentBackend();
        // The registry is shared by the whole process. Emptying it here and again in TearDown
        // means a test sees just the host methods it registers itself.
        engine::HostMethods::instance().clear();
    }
    void TearDown() override {
        engine::HostMethods::instance().clear();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }

    // Launches and steps frame by frame until the loading scene is replaced; answers the loads the
    // loading screen had completed in the last frame it was running.
    int launchAndWaitForMenu(engine::testing::HeadlessHarness& harness) {
        // The app lives only as long as this helper, while the harness belongs to the caller. That
        // is why callers can still ask the director for the running scene after the return.
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        // The scene handed over by the launch becomes the running one on a frame, so one step has
        // to pass before it can be read.
        harness.step();
        engine::Scene* loadingScene = engine::Director::getInstance()->getRunningScene();
        EXPECT_NE(loadingScene, nullptr);
        // Holds the scene past its replacement. Without this its memory could be reused by the
        // next scene, and the pointer comparison below would then take the menu for the loading
        // scene.
        loadingScene->retain();
        // No real count is negative, so -1 in the result means the loading scene was not seen
        // running by the check below.
        int countWhileShown = -1;
        shelltest::stepUntil(harness, [&] {
            if (engine::Director::getInstance()->getRunningScene() != loadingScene) {
                return true;
            }
            // Read only while the scene still runs, so the variable is left with the last value
            // seen before the switch. A menu that came after five loads would return 5 and fail
            // the caller's comparison.
            auto* loading = dynamic_cast<Loading*>(loadingScene->getChildren().at(0));
            countWhileShown = loading->getCount();
            // Comparing two booleans tests both directions: the line must be absent while loads
            // are outstanding and present once the count is full.
            EXPECT_EQ(harness.logContains("check...."), countWhileShown == Loading::kLoadCount);
            return false;
        });
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), loadingScene);
        loadingScene->release();
        return countWhileShown;
    }

    shelltest::TempDir data{"startup"};
    shelltest::TempDir resources{"startup-res"};
};

TEST(DrawingContextTest, TheGameAsksForEightBitChannelsDepthAndStencil) {
    // The attributes are static state of View, so they are saved and put back. The check between
    // is an EXPECT because a failing ASSERT would return before the restore.
    const engine::GLContextAttrs before = engine::View::getGLContextAttrs();
    AppDelegate delegate;
    delegate.initGLContextAttrs();
    EXPECT_EQ(engine::View::getGLContextAttrs(), (engine::GLContextAttrs{8, 8, 8, 8, 24, 8}));
    engine::View::setGLContextAttrs(before);
}

TEST_F(StartUpTest, MenuFollowsOnlyAfterAllSixLoads) {
    shelltest::usePackagedResources();
    host::SharedHost::registerAll(engine::HostMethods::instance()); // as the program does
    host::DesktopHost::registerAll(engine::HostMethods::instance());
    engine::testing::HeadlessHarness harness;
    EXPECT_EQ(launchAndWaitForMenu(harness), Loading::kLoadCount);
    engine::Scene* menuScene = engine::Director::getInstance()->getRunningScene();
    ASSERT_EQ(menuScene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainMenu*>(menuScene->getChildren().front()), nullptr);

    EXPECT_TRUE(harness.logContains("public load complete"));
    EXPECT_TRUE(harness.logContains("out_games load complete"));
    EXPECT_TRUE(harness.logContains("sqliteFullPath : " + DBUtil::getSqliteFullPath()));
    EXPECT_TRUE(std::filesystem::is_regular_file(data.path() / "databases" / "bub"));
    auto& textures = engine::TextureCache::instance();
    auto& frames = engine::SpriteFrameCache::instance();
    // The picture of the loading screen must be out of the cache by now, while the label images
    // and atlas frames checked next have to stay for the screens that follow.
    EXPECT_EQ(textures.getTextureForKey("loading.png"), nullptr);
    for (const std::string& image : {LBL.number, LBL.score_number, LBL.combo_text}) {
        EXPECT_NE(textures.getTextureForKey(image), nullptr) << image;
    }
    for (const std::string& frame : {PUB.coin, OUTGAMES.main_bg, OUTGAMES.btn_help}) {
        EXPECT_TRUE(frames.hasSpriteFrame(frame)) << frame;
    }
}

// A load that fails has to count like one that succeeds. If the counter moved on success alone, a
// missing image would leave the player on the loading screen for good.
TEST_F(StartUpTest, MissingResourcesStillReachTheMenu) {
    engine::Files::instance().setResourceRoot(resources.str()); // empty
    engine::testing::HeadlessHarness harness;
    EXPECT_EQ(launchAndWaitForMenu(harness), Loading::kLoadCount);
    EXPECT_TRUE(harness.logContains("images/public/public.pvr.ccz could not be loaded"));
    EXPECT_TRUE(harness.logContains("number.png could not be loaded"));
    EXPECT_TRUE(harness.logContains("check...."));
}

TEST_F(StartUpTest, CatalogueIsFilledAndImagesResolveFromTheImagesFolder) {
    shelltest::usePackagedResources();
    // The bare name finds nothing before initRes and resolves to the images folder afterwards,
    // which shows that initRes is what makes that folder searchable. An unresolved name gives an
    // empty string.
    EXPECT_EQ(engine::Files::instance().fullPath("number.png"), "");
    Res::getInstance()->initRes();
    EXPECT_EQ(Res::getInstance(), Res::getInstance());
    EXPECT_EQ(PUB.iap_item0, "iap_item0.png");
    EXPECT_EQ(INGAMES.worldbg1, "worldbg1.png");
    EXPECT_EQ(OUTGAMES.setings_clicked, "setings_clicked.png");
    EXPECT_EQ(HELP.arrow_des, "arrow_des.png");
    EXPECT_EQ(LBL.combo_text, "combo_text.png");
    engine::Files& files = engine::Files::instance();
    const std::filesystem::path root = POPCOMB_TEST_RESOURCES;
    // Compared as paths, so a doubled separator makes no difference. The next check covers a name
    // that already holds its folder: it must resolve from the root and not gain a second "images".
    EXPECT_EQ(std::filesystem::path(files.fullPath("number.png")), root / "images/number.png");
    EXPECT_EQ(std::filesystem::path(files.fullPath("images/public/public.plist")),
              root / "images/public/public.plist");
}

TEST_F(StartUpTest, GuiSceneHoldsTheMainMenuOnlyForItsMenuType) {
    shelltest::usePackagedResources();
    // No start-up runs in this test, so the catalogue of image names is filled by hand before the
    // menu is built.
    Res::getInstance()->initRes();
    engine::testing::HeadlessHarness harness;
    GUIScene* menu = GUIScene::createGUIScene(LayerTypeMainMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainMenu*>(menu->getChildren().front()), nullptr);
    // A type other than the main menu's still yields a scene, just without children, so callers
    // get no null for it.
    GUIScene* other = GUIScene::createGUIScene(static_cast<ELayerType>(2));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(StartUpTest, BackgroundSavesTheSettingsAndStopsTheFrameLoop) {
    shelltest::usePackagedResources();
    engine::testing::HeadlessHarness harness;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // A fresh data root starts with 200 coins, so adding 11 must give the 211 expected below.
    KxConfig::getConfig()->addCoins(11);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Reads the settings back from storage, so the number has to come from what the background
    // call wrote. A missing key would show as the default 0.
    engine::Preferences::instance().load();
    EXPECT_EQ(engine::Preferences::instance().getInt("kPreference_coin", 0), 211);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    shelltest::finishTextureLoads(harness);
}

} // namespace

namespace {

const char* const kTestKeyHex = "00112233445566778899aabbccddeeff";

// Binary mode keeps the line ends as given. The stream is a temporary that closes at the end of
// the statement, so the file is complete before the next line runs.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Gives the texture cache back the key the process started with (a plain build has none; the
// cache then decodes plain textures under any key).
void restoreStartKey() {
    // Cleared first, so a process that began without the setting ends without it. The start value
    // is kept in a second variable because the test overwrites the first.
    unsetenv(engine::TextureKey::kEnvironmentVariable);
    if (const char* original = std::getenv("POPCOMB_TEST_ORIGINAL_TEXTURE_KEY")) {
        setenv(engine::TextureKey::kEnvironmentVariable, original, 1);
        // No start-up follows to read the setting again, so the four parts of the key are handed
        // to the cache directly.
        if (auto key = engine::TextureKey::fromHex(original)) {
            for (int part = 0; part < 4; ++part) {
                engine::TextureCache::instance().setTextureKeyPart(part, key->parts[part]);
            }
        }
    }
}

TEST_F(StartUpTest, EncipheredAtlasLoadsWithTheKeyFromTheSetting) {
    engine::TextureCache::instance(); // created before the setting changes, as in a running game
    // Has to come before the next setenv, which overwrites the value that restoreStartKey will
    // need.
    if (const char* original = std::getenv(engine::TextureKey::kEnvironmentVariable)) {
        setenv("POPCOMB_TEST_ORIGINAL_TEXTURE_KEY", original, 1);
    }
    setenv(engine::TextureKey::kEnvironmentVariable, kTestKeyHex, 1);
    // A destructor does the restoring, so it also happens when an ASSERT leaves the test early.
    // Being declared before the harness, it runs after the harness is gone.
    struct RestoreKey {
        ~RestoreKey() { restoreStartKey(); }
    } restoreKey;
    const auto key = engine::TextureKey::fromHex(kTestKeyHex);
    ASSERT_TRUE(key);
    // An 8x8 picture at four bytes a pixel, 256 bytes, each at its highest value.
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    std::vector<uint8_t> container = engine::TextureContainer::encode(pixels.data(), 8, 8, &*key);
    std::filesystem::create_directories(resources.path() / "images/public");
    std::ofstream(resources.path() / "images/public/public.pvr.ccz", std::ios::binary)
        .write(reinterpret_cast<const char*>(container.data()), std::streamsize(container.size()));
    // Describes one unrotated frame, coin.png, covering the whole 8x8 texture. Nothing else is in
    // this resource root, so the remaining loads fail and the start-up still goes on to the menu.
    writeText(
        resources.path() / "images/public/public.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>coin.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
        "<string>{{0,0},{8,8}}</string><key>sourceSize</key><string>{8,8}</string></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
        "<string>public.pvr.ccz</string><key>size</key><string>{8,8}</string></dict></dict></plist>\n");
    engine::Files::instance().setResourceRoot(resources.str());

    engine::testing::HeadlessHarness harness;
    launchAndWaitForMenu(harness);
    // The frame alone would not prove the picture was decoded. The second check does that, since a
    // failed atlas load leaves exactly this line in the log, as the test with missing resources
    // shows.
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSpriteFrame("coin.png"));
    EXPECT_FALSE(harness.logContains("images/public/public.pvr.ccz could not be loaded"));
}

} // namespace
