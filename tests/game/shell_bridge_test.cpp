// The platform services facade: host calls by class, name and signature, and the atlas steps.
#include "platform/CrossUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "platform/AndroidBridge.h"
#include "resources/Res.h"
#include "shell_fixture.h"

namespace {

using engine::HostMethods;

// Each test registers fake host methods and then looks at what the facade made of them: the calls
// recorded, the values passed or the lines logged.
class BridgeTest : public ::testing::Test {
protected:
    // The registry is one shared instance, so it is emptied before and after each test. The
    // clearing afterwards also drops the lambdas that hold this fixture's address.
    void SetUp() override { host.clear(); }
    void TearDown() override { host.clear(); }

    void registerVoid(const char* classPath, const char* name) {
        // "()V" is the JNI signature for no arguments and no result. The lambda keeps the bare
        // name pointer, so callers have to pass text that outlives the calls, as string literals
        // do.
        host.registerMethod(classPath, name, "()V",
                            std::function<void()>([this, name] { calls.push_back(name); }));
    }

    HostMethods& host = HostMethods::instance();
    std::vector<std::string> calls;
};

TEST_F(BridgeTest, FacadeCallsTheHostMethodsByName) {
    const char* lib = AndroidBridge::kGameLibActivity;
    // The names stand in the order of the facade calls below, because the recorded list is
    // compared in order.
    for (const char* name : {"share", "showLeaderboard", "rate", "showApplist", "showChartBoost",
                             "setAdBannerAtTop", "setAdBannerAtBottom", "setAdBannerHidden"}) {
        registerVoid(lib, name);
    }
    engine::LogCapture log;
    CrossUtil::shareFacebook();
    CrossUtil::rank();
    CrossUtil::rating();
    CrossUtil::showAndroidAppList();
    CrossUtil::showChartBoost();
    CrossUtil::showBannerAtTop();
    CrossUtil::showBannerAtBottom();
    CrossUtil::hideBanner();
    // This call and the next leave no entry in calls and no line in the log.
    CrossUtil::alertRatingDialog();
    CrossUtil::trackAnalyticsView("world 1");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"share", "showLeaderboard", "rate", "showApplist", "showChartBoost",
                                        "setAdBannerAtTop", "setAdBannerAtBottom", "setAdBannerHidden"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BridgeTest, SubmitScorePassesScoreThenBoard) {
    std::vector<std::pair<int, int>> submitted;
    // Registered under a different class from the methods above, and with "(II)V", two ints and no
    // result; class, name and signature together pick the method.
    host.registerMethod(AndroidBridge::kAppActivity, "submitScore", "(II)V",
                        std::function<void(int, int)>([&](int a, int b) { submitted.emplace_back(a, b); }));
    // The score and the board differ in each call, so swapped arguments would fail the comparison.
    CrossUtil::submitScore(98765, 1);
    CrossUtil::submitScore(120, 0);
    EXPECT_EQ(submitted, (std::vector<std::pair<int, int>>{{98765, 1}, {120, 0}}));
}

TEST_F(BridgeTest, MissingHostMethodIsLoggedOncePerCallAndGivesNoCoins) {
    engine::LogCapture log;
    // SetUp emptied the registry and nothing is registered here, so all three calls find no host
    // method.
    CrossUtil::shareFacebook();
    CrossUtil::submitScore(1, 0);
    EXPECT_EQ(CrossUtil::getAndroidAwardCoins(), 0);
    ASSERT_EQ(log.lines().size(), 2u); // the coin query stays quiet
    EXPECT_EQ(log.lines()[0], "没有此方法!!");
    EXPECT_EQ(log.lines()[1], "没有此方法!!");
}

TEST_F(BridgeTest, AwardedCoinsPassThroughUnchanged) {
    // Zero and a negative award are included to show that the facade neither clamps nor rejects
    // what the host returns.
    for (int award : {25, 0, -3}) {
        // Every round registers under the same key, so the check only holds if the newest
        // registration replaces the one before.
        host.registerMethod(AndroidBridge::kGameLibActivity, "getAwardCoins", "()I",
                            std::function<int()>([award] { return award; }));
        EXPECT_EQ(CrossUtil::getAndroidAwardCoins(), award);
    }
}

// These tests load and release real atlases and ask the two caches what is left, frames by name
// and textures by file path.
class AtlasStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::usePackagedResources();
        Res::getInstance()->initRes();
    }
    // The caches are shared by the whole process; emptying them keeps one test's atlases from
    // passing for another's.
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }
    // The names come from the plist itself, so 0 means the atlas is gone and the plist's own size
    // means it is complete; a number in between is a partial load or release.
    static int framesLoaded(const std::string& plist) {
        int loaded = 0;
        for (const std::string& frame : shelltest::framesOfPlist(plist)) {
            loaded += engine::SpriteFrameCache::instance().hasSpriteFrame(frame) ? 1 : 0;
        }
        return loaded;
    }
    static bool textureLoaded(const std::string& file) {
        return engine::TextureCache::instance().getTextureForKey(file) != nullptr;
    }

    // Its end drains what the caches let go.
    engine::testing::HeadlessHarness harness;
};

TEST_F(AtlasStepsTest, MenuAtlasesReleasedRightAfterLoadingLeaveNothing) {
    // Paths without extension, because each atlas is a pair: the .plist names its frames and the
    // .pvr.ccz is the key of its texture.
    const std::string atlases[] = {"images/out_games/out_games", "images/out_games/us/out_games_btn"};
    CrossUtil::loadOutGamesRes();
    for (const std::string& atlas : atlases) {
        EXPECT_EQ(framesLoaded(atlas + ".plist"), int(shelltest::framesOfPlist(atlas + ".plist").size()));
        EXPECT_TRUE(textureLoaded(atlas + ".pvr.ccz"));
    }
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSpriteFrame(OUTGAMES.main_bg));
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSpriteFrame(OUTGAMES.setting_back));

    // No frame is stepped between loading and releasing, so the release has to work on its own,
    // without a pass of the main loop to help it.
    CrossUtil::releaseOutGamesRes();
    for (const std::string& atlas : atlases) {
        EXPECT_EQ(framesLoaded(atlas + ".plist"), 0);
        EXPECT_FALSE(textureLoaded(atlas + ".pvr.ccz"));
    }
}

TEST_F(AtlasStepsTest, HelpAtlasComesAndGoes) {
    CrossUtil::loadHelpRes();
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSpriteFrame(HELP.help_title));
    EXPECT_TRUE(textureLoaded("images/help/us/help.pvr.ccz"));
    CrossUtil::releaseHelpRes();
    EXPECT_EQ(framesLoaded("images/help/us/help.plist"), 0);
    EXPECT_FALSE(textureLoaded("images/help/us/help.pvr.ccz"));
}

TEST_F(AtlasStepsTest, GameReleaseKeepsTheEnglishInGameAtlas) {
    auto& frames = engine::SpriteFrameCache::instance();
    auto& textures = engine::TextureCache::instance();
    // The list holds plain char pointers, so each is made into a std::string for the + below to
    // work. The atlases are loaded by hand, which leaves releaseGameRes as the only facade step
    // under test.
    for (const std::string atlas : {"images/in_games/in_games_single", "images/in_games/in_games_tiled",
                                    "images/in_games/us/us_ingames"}) {
        frames.addSpriteFramesWithFile(atlas + ".plist", textures.addImage(atlas + ".pvr.ccz"));
    }
    CrossUtil::releaseGameRes();
    EXPECT_EQ(framesLoaded("images/in_games/in_games_single.plist"), 0);
    EXPECT_EQ(framesLoaded("images/in_games/in_games_tiled.plist"), 0);
    EXPECT_FALSE(textureLoaded("images/in_games/in_games_single.pvr.ccz"));
    EXPECT_FALSE(textureLoaded("images/in_games/in_games_tiled.pvr.ccz"));
    // Compared with the full frame count, so losing even one frame of this atlas fails; its
    // texture is not checked.
    EXPECT_EQ(framesLoaded("images/in_games/us/us_ingames.plist"),
              int(shelltest::framesOfPlist("images/in_games/us/us_ingames.plist").size()));
}

} // namespace
