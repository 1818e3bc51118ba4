// Settings page: pop-in order and timing, switches, services, and the way back from help and achievements.
#include "menus_world.h"

#include "menus/MainMenu.h"
#include "menus/SettingLayer.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Opens the settings page from a settled main menu and checks it through taps, log lines, played
// clicks and node scales. SetUp stops as soon as the page exists, with its controls still popping
// in, so the first case can time that sequence from its beginning. The cases that tap call
// waitForInput first. Page changes are followed through the menu's page number and through child
// lookups by tag.
bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the menu is built, so the music switch starts on its enabled picture;
        // TearDown turns music off again whatever the case did.
        KxConfig::getConfig()->setMusic(true);
        menu = world.runMainMenu();
        ASSERT_TRUE(stepUntil(world.harness, inputOn));
        world.harness.tap({344.0f, 469.0f});
        ASSERT_TRUE(stepUntil(
            world.harness, [&] { return menu->getSettingLayer() != nullptr; }, 60));
        settings = menu->getSettingLayer();
    }
    void TearDown() override { KxConfig::getConfig()->setMusic(false); }

    void waitForInput() { ASSERT_TRUE(stepUntil(world.harness, inputOn, 150)); }

    MenusWorld world;
    MainMenu* menu = nullptr;
    SettingLayer* settings = nullptr;
};

TEST_F(SettingTest, ControlsPopInOneAfterAnotherAndInputWaitsForTheLast) {
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
    EXPECT_TRUE(menu->getSettingContainer()->isVisible());
    EXPECT_EQ(settings->getTag(), 99);
    EXPECT_TRUE(world.harness.logContains("mNodes.size() : 9"));

    // Tags in the order the controls appear, not in numeric order; the back button, tag 3, comes
    // next to last.
    const int order[] = {5, 8, 6, 2, 7, 4, 9, 3, 1};
    const auto& nodes = settings->getNodes();
    ASSERT_EQ(nodes.size(), 9u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->getTag(), order[i]);
    }

    std::vector<int> shownAt(9, -1);
    int inputAt = -1;
    // Each pass looks first and steps afterwards, so frame 0 is the state SetUp left. -1 marks a
    // control not yet seen, and only the first sighting is kept.
    for (int frame = 0; frame < 120 && inputAt < 0; ++frame) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (shownAt[i] < 0 && nodes[i]->isVisible()) {
                shownAt[i] = frame;
            }
        }
        if (inputOn()) {
            inputAt = frame;
        }
        world.harness.step();
    }
    for (std::size_t i = 1; i < shownAt.size(); ++i) {
        ASSERT_GE(shownAt[i - 1], 0);
        const int gap = shownAt[i] - shownAt[i - 1];
        // Eight gaps share 0.48 s, so one is 0.06 s or 3.6 frames, which lands on whole frames as
        // 3 or 4.
        EXPECT_TRUE(gap == 3 || gap == 4) << "node " << i << " gap " << gap;
    }
    // 0.48 s of stagger and 1.2 s of growth.
    EXPECT_GE(inputAt, 99);
    // 1.68 s is 100.8 frames, so the window from 99 to 103 leaves about two frames on either side
    // for rounding and for the starting frame.
    EXPECT_LE(inputAt, 103);
    EXPECT_FLOAT_EQ(nodes.back()->getScale(), 1.0f);
}

TEST_F(SettingTest, OnePressOnTheMusicSwitchTurnsMusicOff) {
    waitForInput();
    engine::Node* music = settings->getChildByTag(6);
    EXPECT_TRUE(showsFrame(music, OUTGAMES.music_enable));
    world.clearSounds();
    world.harness.tap({632.0f, 497.0f});
    EXPECT_EQ(world.clicksPlayed(), 1);
    EXPECT_FALSE(KxConfig::getConfig()->getMusic());
    EXPECT_TRUE(showsFrame(music, OUTGAMES.music_disable));
}

TEST_F(SettingTest, ServiceButtonsLogAndPlayNoSound) {
    waitForInput();
    struct Case {
        engine::Vec2 at;
        const char* line;
    };
    const Case cases[] = {
        {{98.0f, 331.0f}, "rank btn clicked..."},
        {{605.0f, 761.0f}, "rating btn clicked..."},
        {{312.0f, 213.0f}, "share btn clicked..."},
    };
    for (const Case& c : cases) {
        // Cleared for each button, so the zero below speaks of this tap alone. The shop button
        // after the loop differs: it logs and also plays one click.
        world.clearSounds();
        world.harness.tap(c.at);
        EXPECT_TRUE(world.harness.logContains(c.line)) << c.line;
        EXPECT_EQ(world.clicksPlayed(), 0) << c.line;
    }
    world.harness.tap({145.0f, 555.0f});
    EXPECT_TRUE(world.harness.logContains("btn shop clicked"));
    EXPECT_EQ(world.clicksPlayed(), 1);
}

// The menu page's leaderboard, share and rating buttons stay under this page's buttons at the same spots.
TEST_F(SettingTest, ButtonsOverTheMenusOwnTakeTheTouchAlone) {
    waitForInput();
    // The sound switch lies over the menu's rating button, so sound going off and no rating line
    // together show that only the upper one took the touch.
    world.harness.tap({581.0f, 248.0f});
    EXPECT_FALSE(KxConfig::getConfig()->getSound());
    EXPECT_FALSE(world.harness.logContains("rating btn clicked..."));
    KxConfig::getConfig()->switchSound();

    world.harness.tap({98.0f, 331.0f});
    world.harness.tap({312.0f, 213.0f});
    const auto& lines = world.harness.log();
    // One line each is the point: had the touch also reached the menu's button below, the same
    // text would be logged twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rank btn clicked..."), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "share btn clicked..."), 1);
}

TEST_F(SettingTest, TheBackButtonShrinksThePageAndBringsTheMenuBack) {
    waitForInput();
    world.harness.tap({124.0f, 784.0f});
    EXPECT_FALSE(inputOn());
    // Ten frames in, the page must still be there and visibly smaller, which shows that it shrinks
    // before it is removed.
    world.harness.step(10);
    EXPECT_LT(settings->getChildByTag(10)->getScale(), 0.9f);
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return menu->getSettingLayer() == nullptr; }, 30));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
    EXPECT_TRUE(stepUntil(world.harness, inputOn, 90));
}

TEST_F(SettingTest, HelpAndAchievementsCloseBackToThisPageByTheirButtons) {
    struct Case {
        engine::Vec2 open;
        int tag;
        int page;
        engine::Vec2 back;
    };
    // The back buttons after their pages have entered.
    const Case cases[] = {
        {{391.0f, 446.0f}, 101, MainMenu::HelpPage, {83.0f, 1168.0f}},
        {{369.0f, 690.0f}, 100, MainMenu::AchievePage, {50.0f, 1210.0f}},
    };
    for (const Case& c : cases) {
        // Needed on the second pass too, because closing help makes this page pop in again with
        // input off.
        waitForInput();
        world.harness.tap(c.open);
        ASSERT_TRUE(stepUntil(
            world.harness, [&] { return menu->getChildByTag(c.tag) != nullptr && inputOn(); }, 150));
        EXPECT_EQ(menu->getCurLayer(), c.page);
        // While another page is up, the controls here are shrunk to 0.01, not removed, ready to
        // grow again on return.
        EXPECT_FLOAT_EQ(settings->getChildByTag(3)->getScale(), 0.01f);

        world.harness.tap(c.back);
        ASSERT_TRUE(stepUntil(
            world.harness, [&] { return menu->getChildByTag(c.tag) == nullptr; }, 60))
            << c.tag;
        EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
        // The same object must come back: the page is kept alive under the other one, not rebuilt.
        EXPECT_EQ(menu->getSettingLayer(), settings);
    }
}
} // namespace
