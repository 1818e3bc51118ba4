// Main menu: back key on every page, sound switch, floating bubbles, the rippling picture.
#include "menus_world.h"

#include "menus/AchieveLayer.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "menus/SettingLayer.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxChangeableButton.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {
// Drives the main menu through taps at fixed screen points and the Back key, then checks the open
// page, its containers, the log and the stored settings. Most tests use a fixture that waits until
// the entrance has ended; those about the entrance, the starting picture or the release of objects
// build the menu themselves. Opening a page turns input off for a time in several cases, so tests
// wait for the page and for input before the next press. The bubble tests spawn directly with
// fixed seeds, and the last test counts drawn pixels. The first card, at this point, opens the
// list of World2.
const engine::Vec2 kWorld1Button{387.0f, 760.0f};
// Where the second card rests once the menu has entered; it opens the list of World1.
const engine::Vec2 kWorld2ButtonAfterEnter{612.0f, 535.0f};
const engine::Vec2 kSoundAfterEnter{123.0f, 609.0f};
const engine::Vec2 kSettingsAfterEnter{344.0f, 469.0f};
// This point and the next lie on the settings page, so they work after openSettings().
const engine::Vec2 kSettingsHelp{391.0f, 446.0f};
const engine::Vec2 kSettingsAchieve{369.0f, 690.0f};

bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

class MainMenuTest : public ::testing::Test {
protected:
    // The menu enters with input off, and a tap sent then would be lost. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        menu = world.runMainMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(stepUntil(world.harness, inputOn));
    }

    // Null once the list has been removed, so the tests use it both to wait for the list and to
    // see it go.
    LevelLayer* levelList() const {
        return dynamic_cast<LevelLayer*>(menu->getLevelContainer()->getChildByTag(7));
    }
    void openSettings() {
        world.harness.tap(kSettingsAfterEnter);
        // The page can be there before its entrance ends, so input must be on as well before a
        // test taps on it.
        ASSERT_TRUE(
            stepUntil(world.harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
        ASSERT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
    }

    MenusWorld world;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, BackOnTheMenuPageSavesTheStoreAndEnds) {
    KxConfig::getConfig()->setCoins(777);
    world.harness.key(engine::KeyCode::Back);

    EXPECT_TRUE(world.harness.logContains("keyCode : 6"));
    EXPECT_TRUE(world.harness.logContains("back clicked....."));
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
    // Loads the preferences again before reading the coins; the default of 0 would show if 777 had
    // not been saved.
    engine::Preferences::instance().load();
    EXPECT_EQ(engine::Preferences::instance().getInt(KxConfig::kKeyCoin, 0), 777);
}

TEST_F(MainMenuTest, OtherKeysAreIgnored) {
    // Back is logged as key code 6, so 7 is a key the menu has no use for.
    world.harness.key(static_cast<engine::KeyCode>(7));
    EXPECT_TRUE(world.harness.logContains("keyCode : 7"));
    EXPECT_FALSE(world.harness.logContains("back clicked....."));
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
}

TEST_F(MainMenuTest, BackOnALevelListClosesItAndBringsTheMenuBack) {
    world.harness.tap(kWorld1Button);
    ASSERT_TRUE(stepUntil(world.harness, [&] { return levelList() != nullptr && inputOn(); }));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::LevelPage);
    EXPECT_EQ(levelList()->getGameType(), World2);
    world.clearSounds();

    world.harness.key(engine::KeyCode::Back);
    EXPECT_EQ(world.clicksPlayed(), 1);
    EXPECT_NE(levelList(), nullptr); // still sliding out
    // The list stays attached during its slide and must be gone within the 60 frames that follow.
    world.harness.step(30);
    EXPECT_NE(levelList(), nullptr);
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return levelList() == nullptr; }, 60));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
    EXPECT_TRUE(menu->getLevelContainer()->isVisible());
    // The container stays in place, visible and empty, and can take the next list.
    EXPECT_EQ(menu->getLevelContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(stepUntil(world.harness, inputOn, 90));
}

TEST_F(MainMenuTest, TheSecondCardOpensTheFirstWorld) {
    world.harness.tap(kWorld2ButtonAfterEnter);
    EXPECT_FALSE(inputOn());
    ASSERT_TRUE(stepUntil(world.harness, [&] { return levelList() != nullptr; }));
    EXPECT_EQ(levelList()->getGameType(), World1);
}

// The settings button, parked below the page, still shows its top edge at the bottom of the screen.
TEST_F(MainMenuTest, TheParkedSettingsButtonOpensNothingFromAnotherPage) {
    const engine::Vec2 parkedEdge{344.0f, 10.0f};
    world.harness.tap(kWorld1Button);
    ASSERT_TRUE(stepUntil(world.harness, [&] { return levelList() != nullptr && inputOn(); }));
    world.harness.tap(parkedEdge);
    world.harness.step(60);
    EXPECT_EQ(menu->getSettingLayer(), nullptr);
    EXPECT_EQ(menu->getCurLayer(), MainMenu::LevelPage);
    world.harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(world.harness, [&] { return levelList() == nullptr && inputOn(); }));

    // The same tap again with the settings page already open: a count of one child shows that no
    // second page was added.
    openSettings();
    world.harness.tap(parkedEdge);
    world.harness.step(60);
    EXPECT_EQ(menu->getSettingContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
}

TEST_F(MainMenuTest, ASecondPressOnTheLeavingSettingsButtonOpensNoSecondPage) {
    engine::Node* settings = menu->getMenuLayer()->getChildByTag(4);
    world.harness.tap(kSettingsAfterEnter);
    world.harness.step(5);
    // The button has been moving for five frames, so its current position is asked for; the
    // resting point could miss it.
    world.harness.tap(worldPosition(settings));
    ASSERT_TRUE(stepUntil(world.harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
    // Time for a second page to turn up, if the second press had started one.
    world.harness.step(30);
    EXPECT_EQ(menu->getSettingContainer()->getChildrenCount(), 1u);
}

TEST_F(MainMenuTest, BackOnTheSettingsPageClosesIt) {
    openSettings();
    world.harness.key(engine::KeyCode::Back);
    EXPECT_TRUE(world.harness.logContains("cur layer: setting"));
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return menu->getSettingLayer() == nullptr; }, 30));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
    EXPECT_TRUE(stepUntil(world.harness, inputOn, 90));
}

TEST_F(MainMenuTest, BackOnHelpRemovesItAtOnceAndPopsTheSettingsIn) {
    openSettings();
    world.harness.tap(kSettingsHelp);
    // Help is a child of the menu itself, under tag 101, while the settings page stays in its own
    // container.
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return menu->getChildByTag(101) != nullptr; }, 60));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::HelpPage);
    EXPECT_TRUE(inputOn());

    world.harness.key(engine::KeyCode::Back);
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
    // Checked with no frame stepped since the key: help is removed within the key call, unlike the
    // level list, which slides out first.
    EXPECT_EQ(menu->getChildByTag(101), nullptr);
    EXPECT_FALSE(inputOn()); // the settings page pops in again
    EXPECT_TRUE(stepUntil(world.harness, inputOn, 120));
    EXPECT_FLOAT_EQ(menu->getSettingLayer()->getChildByTag(1)->getScale(), 1.0f);
}

TEST_F(MainMenuTest, BackOnAchievementsReturnsToTheSettingsPage) {
    openSettings();
    world.harness.tap(kSettingsAchieve);
    // Achievements come in with input off, so the wait covers their entrance; help above leaves
    // input on.
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return menu->getChildByTag(100) != nullptr && inputOn(); }, 120));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::AchievePage);

    world.harness.key(engine::KeyCode::Back);
    EXPECT_TRUE(world.harness.logContains("cur layer: achieve"));
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return menu->getChildByTag(100) == nullptr; }, 60));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
    EXPECT_TRUE(stepUntil(world.harness, inputOn, 120));
}

TEST_F(MainMenuTest, BackOnAchievementsWithoutTheSettingsPageKeepsThem) {
    openSettings();
    world.harness.tap(kSettingsAchieve);
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return menu->getChildByTag(100) != nullptr && inputOn(); }, 120));
    // Takes away the page that Back would return to, so the menu finds no settings layer and
    // leaves the achievements up.
    menu->getSettingLayer()->removeFromParent();

    world.harness.key(engine::KeyCode::Back);
    world.harness.step(60);
    EXPECT_TRUE(world.harness.logContains("can not found settingLayer"));
    EXPECT_NE(menu->getChildByTag(100), nullptr);
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
}

TEST_F(MainMenuTest, BackOnAnUnknownPageOnlyLogs) {
    // A page number with no branch in the Back handling, which must neither end the program nor
    // close a page.
    menu->setCurLayer(5);
    world.harness.key(engine::KeyCode::Back);
    EXPECT_TRUE(world.harness.logContains("no handler keypad.........."));
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
}

TEST(MainMenuEnter, TheBackKeyIsNotDeliveredWhileTheMenuEnters) {
    MenusWorld world;
    MainMenu* menu = world.runMainMenu();
    // Not a fixture test, because the fixture's SetUp would already have waited for the entrance
    // to end.
    ASSERT_FALSE(inputOn());
    world.harness.key(engine::KeyCode::Back);
    EXPECT_FALSE(world.harness.logContains("back clicked....."));
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());

    // Input comes back with the settings button, 1.2 s after the start.
    world.harness.step(70);
    EXPECT_FALSE(inputOn());
    ASSERT_TRUE(stepUntil(world.harness, inputOn, 5));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
    const engine::Node* settings = menu->getMenuLayer()->getChildByTag(4);
    EXPECT_NEAR(settings->getPositionY(), 469.0f, 0.5f);
    EXPECT_NEAR(menu->getMenuLayer()->getChildByTag(6)->getPositionY(), 1100.0f, 0.5f);
    EXPECT_NEAR(menu->getMenuLayer()->getChildByTag(2)->getPositionX(), 612.0f, 0.5f);
    EXPECT_NEAR(menu->getMenuLayer()->getChildByTag(3)->getPositionX(), 123.0f, 0.5f);
}

TEST_F(MainMenuTest, OnePressOnTheSoundSwitchTurnsSoundOff) {
    ASSERT_TRUE(KxConfig::getConfig()->getSound());
    const engine::Node* sound = menu->getMenuLayer()->getChildByTag(3);
    EXPECT_TRUE(showsFrame(sound, OUTGAMES.sound_enable));

    world.clearSounds();
    world.harness.tap(kSoundAfterEnter);

    EXPECT_EQ(world.clicksPlayed(), 1); // played while sound was still on
    EXPECT_FALSE(KxConfig::getConfig()->getSound());
    EXPECT_TRUE(showsFrame(sound, OUTGAMES.sound_disable));
    // Reloaded and read with a default of true, so false can come just from a saved value.
    engine::Preferences::instance().load();
    EXPECT_FALSE(engine::Preferences::instance().getBool(KxConfig::kKeySound, true));
}

TEST(MainMenuSound, TheSwitchStartsOnItsSecondPictureWhenSoundIsOff) {
    MenusWorld world;
    // Set before the menu is built, since the picture is checked without stepping a frame.
    KxConfig::getConfig()->setSound(false);
    MainMenu* menu = world.runMainMenu();
    EXPECT_TRUE(showsFrame(menu->getMenuLayer()->getChildByTag(3), OUTGAMES.sound_disable));
    KxConfig::getConfig()->setSound(true);
}

// New bubbles are appended; returns the ones a direct spawn added.
std::vector<engine::Sprite*> spawn(MainMenu* menu) {
    // The old size marks where the new bubbles begin, so this relies on genBub() appending without
    // removing any. The result is empty when nothing was added.
    const std::size_t before = menu->getBubSprites().size();
    menu->genBub(0.8f);
    const auto& all = menu->getBubSprites();
    return {all.begin() + static_cast<long>(before), all.end()};
}

TEST_F(MainMenuTest, FloatingBubblesTakeOpacityFromTheirSpawnHeight) {
    // A fixed seed makes the spawn places repeat from run to run; the loop draws until both wanted
    // places have come up.
    srand48(7);
    bool seenLow = false;
    bool seenHigh = false;
    for (int call = 0; call < 400 && !(seenLow && seenHigh); ++call) {
        // Makes room below the limit of 62. A bubble climbs 250 / 60, about 4.17 units, a frame,
        // so the way from y 5 to 1280 takes about 306 frames and 360 clear the ones now afloat.
        if (menu->getBubSprites().size() >= 57) {
            world.harness.step(360);
        }
        for (engine::Sprite* bubble : spawn(menu)) {
            EXPECT_FLOAT_EQ(bubble->getScale(), 0.2f);
            const engine::Vec2 p = bubble->getPosition();
            // Exact comparison works because bubbles spawn at fixed points. The lower one is the
            // more opaque: 202 at y 5 against 91 at y 352.
            if (p.x == 103.0f && p.y == 5.0f) {
                EXPECT_EQ(bubble->getOpacity(), 202);
                seenLow = true;
            }
            if (p.x == 705.0f && p.y == 352.0f) {
                EXPECT_EQ(bubble->getOpacity(), 91);
                seenHigh = true;
            }
        }
    }
    EXPECT_TRUE(seenLow);
    EXPECT_TRUE(seenHigh);
}

TEST_F(MainMenuTest, AFloatingBubbleGrowsUpTo640ThenKeepsItsScale) {
    srand48(11);
    engine::Sprite* tracked = nullptr;
    for (int call = 0; call < 200 && tracked == nullptr; ++call) {
        for (engine::Sprite* bubble : spawn(menu)) {
            // Starts from the lowest spawn height, so that nearly the whole growth up to 640 can
            // be followed.
            if (bubble->getPositionY() == 5.0f && tracked == nullptr) {
                tracked = bubble;
            }
        }
    }
    ASSERT_NE(tracked, nullptr);
    ASSERT_EQ(tracked->getOpacity(), 202);

    float lastScale = tracked->getScale();
    // Goes on while the next step still ends at or below 640, so each step checked inside belongs
    // to the growing part.
    while (tracked->getPositionY() + 250.0f / 60.0f <= 640.0f) {
        world.harness.step();
        const double y = tracked->getPositionY();
        // 0.0015625 is 1 / 640, so the scale grows with the share of the way to 640, times the
        // opacity's share of 255. At y 320 that is 0.2 + 0.5 * 0.792, about 0.596.
        EXPECT_NEAR(tracked->getScale(), 0.2 + y * 0.0015625 * 202.0 / 255.0, 1e-4);
        lastScale = tracked->getScale();
    }
    // The full scale is 0.2 + 0.792 = 0.992. The last growing step lies less than 4.17 units short
    // of 640, which is about 0.005 of scale and well within the tolerance.
    EXPECT_NEAR(lastScale, 0.2 + 202.0 / 255.0, 0.02);
    // One more step crosses 640, and the scale reached there is the one that must hold.
    world.harness.step();
    ASSERT_GT(tracked->getPositionY(), 640.0f);
    const float frozen = tracked->getScale();
    // Sixty frames add 250 units, which takes the bubble from just past 640 to about 894.
    for (int i = 0; i < 60; ++i) {
        world.harness.step();
        ASSERT_LT(tracked->getPositionY(), 1280.0f + 250.0f / 60.0f);
        // From 1280 on the bubble has finished its climb, so its scale is no longer compared.
        if (tracked->getPositionY() >= 1280.0f) {
            break;
        }
        EXPECT_FLOAT_EQ(tracked->getScale(), frozen);
    }
}

TEST_F(MainMenuTest, AtMost62BubblesLiveAndAWarmPoolDoesNotGrow) {
    srand48(3);
    std::size_t most = 0;
    for (int call = 0; call < 60; ++call) {
        spawn(menu);
        most = std::max(most, menu->getBubSprites().size());
    }
    // The lower bound shows that the limit was really approached; without it, a spawner that added
    // hardly any bubbles would pass as well.
    EXPECT_GE(most, 60u);
    EXPECT_LE(most, 62u);
    // Read after the fullest moment, so the pool already has the blocks it needs for that many
    // bubbles.
    const std::size_t warmBlocks = menu->getBubPoolBlockCount();

    for (int round = 0; round < 3; ++round) {
        // Longer than the climb of about 306 frames, so the bubbles spawned before it have left
        // and the next calls should reuse their places.
        world.harness.step(400);
        for (engine::Sprite* bubble : menu->getBubSprites()) {
            // A bubble may pass the top by less than one step before it is taken out, hence the
            // 250 / 60.
            EXPECT_LT(bubble->getPositionY(), 1280.0f + 250.0f / 60.0f);
        }
        for (int call = 0; call < 60; ++call) {
            spawn(menu);
            EXPECT_LE(menu->getBubSprites().size(), 62u);
        }
    }
    EXPECT_EQ(menu->getBubPoolBlockCount(), warmBlocks);
}

TEST(MainMenuLifetime, LeavingTheSceneGivesEveryBubbleBack) {
    MenusWorld world;
    // Counted after the harness is set up, so objects made by that setup do not weigh on the
    // difference.
    const int before = engine::RefCounted::liveObjectCount();
    {
        // The block ends the pointer's scope together with the menu, which does not outlive the
        // change of scene below.
        MainMenu* menu = world.runMainMenu();
        world.harness.step(200);
        EXPECT_FALSE(menu->getBubSprites().empty());
        world.harness.run(engine::Scene::create());
        // Frames for the change of scene to finish, so that the old scene is released before the
        // count.
        world.harness.step(2);
    }
    // The margin of two leaves room for the empty scene that is now running.
    EXPECT_LE(engine::RefCounted::liveObjectCount(), before + 2);
}
} // namespace

// The background and the page are drawn once, into the ripple's picture, which covers the frame:
// nothing is drawn under it (the frame asks for about two frames of pixels, the picture and the
// mesh, not three and more), and no border pixel shows the clear colour while the ripple pulls the
// edges in and out.
TEST_F(MainMenuTest, TheRippleIsDrawnOnceOverTheWholeFrame) {
    constexpr int kWidth = 720, kHeight = 1280;
    const long long frame = kWidth * kHeight;
    long long most = 0;
    int framesWithGaps = 0;
    // The ripple moves the edges over time, so many frames are checked and not just one.
    for (int i = 0; i < 150; ++i) {
        world.harness.step();
        world.harness.render();
        most = std::max(most, world.harness.view().getRenderer().getStats().pixels);
        int black = 0;
        // Samples every third pixel along the top and bottom rows; the loop after it does the same
        // for the left and right columns.
        for (int x = 0; x < kWidth; x += 3) {
            for (int y : {0, kHeight - 1}) {
                const engine::Color4B c = world.harness.framePixelAt(x, y);
                // The sum is compared before it is added, so a pixel counts as one when red, green
                // and blue are all zero.
                black += c.r + c.g + c.b == 0;
            }
        }
        for (int y = 0; y < kHeight; y += 3) {
            for (int x : {0, kWidth - 1}) {
                const engine::Color4B c = world.harness.framePixelAt(x, y);
                black += c.r + c.g + c.b == 0;
            }
        }
        // Adds one for a frame with gaps, however many black pixels it had.
        framesWithGaps += black > 0;
    }
    // Multiplied before it is divided, which keeps the half: 921600 * 5 / 2 = 2304000. Two full
    // frames, 1843200 pixels, stay below that and three, 2764800, do not.
    EXPECT_LT(most, frame * 5 / 2) << "pixels asked for in the busiest frame";
    EXPECT_EQ(framesWithGaps, 0);
}
