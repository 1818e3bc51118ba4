// The game's own answers over a real level and the real menu, with the generated resources: the
// notices of a prop or a revive the board cannot give, and the message panel the hosts show; checked
// by state and pixels and saved as pictures in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/director/Director.h"
#include "engine/director/KeyCode.h"
#include "engine/platform/HostMethods.h"
#include "game/find_node.h"
#include "game/real_level_fixture.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "overlays/InfoLayer.h"
#include "overlays/Notice.h"
#include "platform/AndroidBridge.h"
#include "storage/KxConfig.h"

namespace {

// Starts the game the way the app does, with its real resources, and checks the passing notices
// and the panel that Notice shows. NoticeTest opens a level or the main menu and waits until it is
// ready for input. The refused cases run from one table of world, coins, push count and button
// press, and each checks the text, the unchanged balance and that the notice leaves by itself.
// Host methods are shared by the whole process, so they are cleared before and after each test.
const engine::Vec2 kPushUpButton{62.0f, 38.0f};
const engine::Vec2 kAimButton{207.0f, 41.0f};
const engine::Vec2 kReviveButton{387.0f, 740.0f};
// Where the flash sits: under the top bar, across the middle.
const engine::Vec2 kFlashPoint{120.0f, 990.0f};

class NoticeTest : public shelltest::RealLevelTest {
protected:
    NoticeTest() : RealLevelTest("notice-shot", "levels/world2/level_3.xml") {}

    void SetUp() override {
        RealLevelTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one still runs and has
        // to ask.
        if (!IsSkipped()) {
            engine::HostMethods::instance().clear();
        }
    }
    void TearDown() override {
        engine::HostMethods::instance().clear();
        RealLevelTest::TearDown();
    }

    // The real start-up path, until the scene `ready` waits for.
    void launch(const std::function<bool()>& ready) {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // A failed ASSERT leaves only this helper and not the test, so openLevel and openMenu can
        // still return null and their callers check for it.
        ASSERT_TRUE(shelltest::stepUntil(harness, ready, 60.0));
    }

    Game* openLevel(GameType type, int level) {
        // Has to come before the launch, which goes on to the start scene.
        SceneFlow::setStartLevel(type, level);
        Game* game = nullptr;
        launch([&game] {
            // The cast gives null while any other scene is running, so the wait goes on through
            // the start-up scenes until the board takes shots.
            game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
            return game != nullptr && game->getBubbleMap() != nullptr &&
                   game->getBubbleMap()->getState() == Ready;
        });
        harness.step(120); // the opening captions leave
        return game;
    }

    MainMenu* openMenu() {
        MainMenu* menu = nullptr;
        launch([&menu] {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            menu = scene == nullptr ? nullptr : findNode<MainMenu>(scene);
            return menu != nullptr;
        });
        harness.step(240); // the menu's entrance
        return menu;
    }
};

struct RefusedCase {
    // Becomes part of the test name and of the picture's file name, so it must be unique and use
    // only letters, digits and underscores.
    const char* name;
    GameType world;
    int coins;
    int pushCount;
    // Taps the button on the ready board (the revive case loses the level first).
    std::function<void(engine::testing::HeadlessHarness&, BubbleMap*)> press;
    const char* notice;
};

std::function<void(engine::testing::HeadlessHarness&, BubbleMap*)> tapAt(engine::Vec2 point) {
    // The point is copied into the function, which is kept in the table long after this call. The
    // board goes unused; it is there to match the signature loseThenRevive needs.
    return [point](engine::testing::HeadlessHarness& harness, BubbleMap*) { harness.tap(point); };
}

void loseThenRevive(engine::testing::HeadlessHarness& harness, BubbleMap* board) {
    board->gameFail();
    // Time for the revive offer to appear. If it does not, the ASSERT leaves only this function,
    // and the caller then fails for want of a notice.
    harness.step(30);
    ASSERT_NE(board->getChildByTag(BubbleMap::kReviveOfferTag), nullptr);
    harness.tap(kReviveButton);
}

// The shortfall is the price minus the coins: 30 - 10 = 20 for push-up, 50 - 40 = 10 for aim, 100
// - 64 = 36 for revive. The first row has plenty of coins, so only the push count of 0 can cause
// its refusal. The tap points must stay defined above this table, which copies them while it is
// initialised.
const RefusedCase kRefusedCases[] = {
    {"push_up_nothing_to_lift", World1, 200, 0, tapAt(kPushUpButton), "Nothing to push up yet"},
    {"push_up_coins", World1, 10, 2, tapAt(kPushUpButton),
     "Not enough coins: 20 more needed — win levels or claim achievements to earn them"},
    {"aim_coins", World1, 40, 0, tapAt(kAimButton),
     "Not enough coins: 10 more needed — win levels or claim achievements to earn them"},
    {"revive_coins", World2, 64, 0, loseThenRevive,
     "Not enough coins: 36 more needed — win levels or claim achievements to earn them"},
};

class RefusedNoticeTest : public NoticeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNoticeTest, SaysWhyAndTakesNoCoins) {
    const RefusedCase& refused = GetParam();
    Game* game = openLevel(refused.world, 2);
    ASSERT_NE(game, nullptr);
    // Set once the level is open, so that nothing in the start-up can replace the values.
    KxConfig::getConfig()->setCoins(refused.coins);
    game->getInfoLayer()->updateCoinLabel();
    ShootManager::shareShootManager()->setPushCount(refused.pushCount);
    // Nothing may be showing yet, or the notice found below might not come from the press.
    ASSERT_EQ(Notice::showing(), nullptr);

    refused.press(harness, game->getBubbleMap());
    harness.step(20);
    Notice* notice = Notice::showing();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), refused.notice);
    EXPECT_EQ(notice->kind(), Notice::Kind::Flash);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), refused.coins) << "nothing is charged";
    EXPECT_TRUE(shelltest::drawnAt(harness, notice, kFlashPoint)) << "the notice is on screen";
    EXPECT_TRUE(harness.saveScreenshot(picture("notice_" + std::string(refused.name) + ".png")));

    // The flash's own time and one second more, at 60 frames a second.
    harness.step(static_cast<int>((Notice::kFlashSeconds + 1.0f) * 60));
    EXPECT_EQ(Notice::showing(), nullptr) << "it goes by itself";
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), refused.coins);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedNoticeTest, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(NoticeTest, AHostWithAnAppListIsAskedForItBesideTheNotice) {
    int appLists = 0;
    engine::HostMethods::instance().registerMethod(AndroidBridge::kGameLibActivity, "showApplist",
                                                   engine::HostMethods::kVoidSignature,
                                                   std::function<void()>([&appLists] { ++appLists; }));
    Game* game = openLevel(World1, 2);
    ASSERT_NE(game, nullptr);
    KxConfig::getConfig()->setCoins(40);
    harness.tap(kAimButton);
    EXPECT_EQ(appLists, 1);
    ASSERT_NE(Notice::showing(), nullptr);
    // 40 coins would pay for a push-up at 30, so the refusal comes from the count alone and the
    // host must not be asked again.
    ShootManager::shareShootManager()->setPushCount(0);
    harness.tap(kPushUpButton);
    EXPECT_EQ(appLists, 1) << "nothing to lift is not a matter of coins";
}

TEST_F(NoticeTest, APanelTakesTheTouchesAndTheBackKeyUntilItIsClosed) {
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Notice* panel = Notice::panel("BEST TOTALS", "Classic: 800 points\nKey Hunt: no score yet");
    ASSERT_NE(panel, nullptr);
    harness.step(2);
    EXPECT_TRUE(shelltest::drawnAt(harness, panel, {360.0f, 640.0f}));
    EXPECT_TRUE(harness.saveScreenshot(picture("notice_panel.png")));

    // The world cards, the settings button and the back key under the panel: none reacts.
    for (const engine::Vec2& under :
         {engine::Vec2{612.0f, 535.0f}, engine::Vec2{387.0f, 760.0f}, engine::Vec2{344.0f, 469.0f}}) {
        // The frames after each tap give a level list time to open, if the touch got through.
        harness.tap(under);
        harness.step(30);
    }
    EXPECT_EQ(findNode<LevelLayer>(menu), nullptr) << "no level list opened under the panel";
    EXPECT_EQ(Notice::showing(), panel);
    harness.key(engine::KeyCode::Back);
    harness.step(2);
    EXPECT_EQ(Notice::showing(), nullptr) << "back closes the panel";
    EXPECT_FALSE(harness.logContains("back clicked")) << "and only the panel";
    // The key that closed the panel must not also count as leaving the game from the menu.
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());

    panel = Notice::panel("SHARE", "Share this line:\n\nI'm popping bubbles in Popcomb.");
    ASSERT_NE(panel, nullptr);
    harness.step(2);
    harness.tap(panel->okPosition());
    harness.step(2);
    EXPECT_EQ(Notice::showing(), nullptr) << "OK closes it";
    // The same point as the first tap under the panel. That it opens the level list now shows that
    // the panel stopped the earlier tap, and not a wrong position.
    harness.tap({612.0f, 535.0f});
    EXPECT_TRUE(shelltest::stepUntil(harness, [menu] { return findNode<LevelLayer>(menu) != nullptr; }))
        << "the menu answers again";
}

} // namespace
