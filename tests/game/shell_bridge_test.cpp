// The platform services facade: host calls by class, name and signature, and the atlas steps.
#include "platform/CrossUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "platform/AndroidBridge.h"
#include "shell_fixture.h"

namespace {

using engine::HostMethods;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { host.clear(); }
    void TearDown() override { host.clear(); }

    void registerVoid(const char* classPath, const char* name) {
        host.registerMethod(classPath, name, "()V",
                            std::function<void()>([this, name] { calls.push_back(name); }));
    }

    HostMethods& host = HostMethods::instance();
    std::vector<std::string> calls;
};

TEST_F(BridgeTest, FacadeCallsTheHostMethodsByName) {
    const char* lib = AndroidBridge::kGameLibActivity;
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
    CrossUtil::alertRatingDialog();
    CrossUtil::trackAnalyticsView("world 1");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"share", "showLeaderboard", "rate", "showApplist", "showChartBoost",
                                        "setAdBannerAtTop", "setAdBannerAtBottom", "setAdBannerHidden"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BridgeTest, SubmitScorePassesScoreThenBoard) {
    std::vector<std::pair<int, int>> submitted;
    host.registerMethod(AndroidBridge::kAppActivity, "submitScore", "(II)V",
                        std::function<void(int, int)>([&](int a, int b) { submitted.emplace_back(a, b); }));
    CrossUtil::submitScore(98765, 1);
    CrossUtil::submitScore(120, 0);
    EXPECT_EQ(submitted, (std::vector<std::pair<int, int>>{{98765, 1}, {120, 0}}));
}

TEST_F(BridgeTest, MissingHostMethodIsLoggedOncePerCallAndGivesNoCoins) {
    engine::LogCapture log;
    CrossUtil::shareFacebook();
    CrossUtil::submitScore(1, 0);
    EXPECT_EQ(CrossUtil::getAndroidAwardCoins(), 0);
    ASSERT_EQ(log.lines().size(), 2u); // the coin query stays quiet
    EXPECT_EQ(log.lines()[0], "没有此方法!!");
    EXPECT_EQ(log.lines()[1], "没有此方法!!");
}

TEST_F(BridgeTest, AwardedCoinsPassThroughUnchanged) {
    for (int award : {25, 0, -3}) {
        host.registerMethod(AndroidBridge::kGameLibActivity, "getAwardCoins", "()I",
                            std::function<int()>([award] { return award; }));
        EXPECT_EQ(CrossUtil::getAndroidAwardCoins(), award);
    }
}

class AtlasStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().setResourceRoot(shelltest::writeResourceRoot(resources));
        engine::Files::instance().setSearchPaths({"images"});
    }
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }
    static const shelltest::AtlasFrames& atlas(const std::string& plist) {
        for (const auto& a : shelltest::generatedAtlases()) {
            if (a.plist == plist) {
                return a;
            }
        }
        throw std::logic_error(plist);
    }
    static bool loaded(const std::string& plist) {
        const auto& a = atlas(plist);
        bool all = engine::TextureCache::instance().getTextureForKey(a.texture) != nullptr;
        for (const std::string& frame : a.frames) {
            all = all && engine::SpriteFrameCache::instance().hasSpriteFrame(frame);
        }
        return all;
    }
    static bool gone(const std::string& plist) {
        const auto& a = atlas(plist);
        bool none = engine::TextureCache::instance().getTextureForKey(a.texture) == nullptr;
        for (const std::string& frame : a.frames) {
            none = none && !engine::SpriteFrameCache::instance().hasSpriteFrame(frame);
        }
        return none;
    }

    shelltest::TempDir resources{"atlas"};
};

TEST_F(AtlasStepsTest, MenuAtlasesReleasedRightAfterLoadingLeaveNothing) {
    CrossUtil::loadOutGamesRes();
    EXPECT_TRUE(loaded("images/out_games/out_games.plist"));
    EXPECT_TRUE(loaded("images/out_games/us/out_games_btn.plist"));
    CrossUtil::releaseOutGamesRes();
    EXPECT_TRUE(gone("images/out_games/out_games.plist"));
    EXPECT_TRUE(gone("images/out_games/us/out_games_btn.plist"));
}

TEST_F(AtlasStepsTest, HelpAtlasComesAndGoes) {
    CrossUtil::loadHelpRes();
    EXPECT_TRUE(loaded("images/help/us/help.plist"));
    CrossUtil::releaseHelpRes();
    EXPECT_TRUE(gone("images/help/us/help.plist"));
}

TEST_F(AtlasStepsTest, GameReleaseKeepsTheEnglishInGameAtlas) {
    auto& frames = engine::SpriteFrameCache::instance();
    auto& textures = engine::TextureCache::instance();
    for (const char* plist : {"images/in_games/in_games_single.plist", "images/in_games/in_games_tiled.plist",
                              "images/in_games/us/us_ingames.plist"}) {
        frames.addSpriteFramesWithFile(plist, textures.addImage(atlas(plist).texture));
    }
    CrossUtil::releaseGameRes();
    EXPECT_TRUE(gone("images/in_games/in_games_single.plist"));
    EXPECT_TRUE(gone("images/in_games/in_games_tiled.plist"));
    EXPECT_TRUE(loaded("images/in_games/us/us_ingames.plist"));
}

} // namespace
