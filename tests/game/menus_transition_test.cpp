// Page transitions driven through the real menu: a list closed while it still glides, the back key
// during a transition, and the menu's sound switch after a visit to the settings page.
#include "menus_world.h"

#include "menus/AchieveLayer.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "menus/SettingLayer.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxTableView.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"

#include <gtest/gtest.h>

namespace {
const engine::Vec2 kWorld1Button{387.0f, 760.0f};
const engine::Vec2 kSoundAfterEnter{123.0f, 609.0f};
const engine::Vec2 kSettingsAfterEnter{344.0f, 469.0f};
const engine::Vec2 kSettingsAchieve{369.0f, 690.0f};
const engine::Vec2 kSettingsSound{581.0f, 248.0f};
const engine::Vec2 kSettingsBack{124.0f, 784.0f};
const engine::Vec2 kListBack{50.0f, 1210.0f};

bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

class MenuTransitionTest : public ::testing::Test {
protected:
    void start() {
        menu = world.runMainMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(stepUntil(world.harness, inputOn));
    }
    LevelLayer* levelList() const {
        return dynamic_cast<LevelLayer*>(menu->getLevelContainer()->getChildByTag(7));
    }
    AchieveLayer* achievements() const { return dynamic_cast<AchieveLayer*>(menu->getChildByTag(100)); }

    // A quick drag by dy over a few frames, released while still moving: the list keeps gliding.
    void fling(float dy) {
        const engine::Vec2 start{360.0f, 640.0f - dy / 2.0f};
        world.harness.touchDown(start);
        world.harness.step();
        for (int i = 1; i <= 4; ++i) {
            world.harness.touchMove({start.x, start.y + dy * static_cast<float>(i) / 4.0f});
            world.harness.step();
        }
        world.harness.touchUp({start.x, start.y + dy});
        world.harness.step();
    }
    void openSettings() {
        world.harness.tap(kSettingsAfterEnter);
        ASSERT_TRUE(
            stepUntil(world.harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
    }
    void openAchievements() {
        openSettings();
        world.harness.tap(kSettingsAchieve);
        ASSERT_TRUE(stepUntil(
            world.harness, [&] { return achievements() != nullptr && inputOn(); }, 120));
    }
    // Closes a gliding list by the back key or its back button: the glide stops at once and the list
    // leaves within two seconds.
    template <typename Gone> void closeWhileGliding(engine::TableView* table, bool byKey, Gone gone) {
        ASSERT_TRUE(table->isDecelerating());
        if (byKey) {
            world.harness.key(engine::KeyCode::Back);
        } else {
            world.harness.tap(kListBack);
        }
        EXPECT_FALSE(table->isDecelerating()) << "the plates leave together";
        ASSERT_TRUE(stepUntil(world.harness, gone, 120)) << "the list never finished leaving";
    }
    // The menu page is back and takes a tap: the first world card opens its list again.
    void expectMenuAnswersATap() {
        ASSERT_TRUE(stepUntil(world.harness, inputOn, 120)) << "input never came back";
        EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
        world.harness.tap(kWorld1Button);
        EXPECT_TRUE(stepUntil(
            world.harness, [&] { return levelList() != nullptr && inputOn(); }, 120));
    }

    MenusWorld world;
    MainMenu* menu = nullptr;
};

// The rows that scroll out during the exit are recycled; the exit still ends and gives input back.
TEST_F(MenuTransitionTest, ALevelListClosedWhileItGlidesReturnsToTheMenu) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        world.unlockLevels(World2, byKey ? 150 : 0);
        start();
        world.harness.tap(kWorld1Button);
        ASSERT_TRUE(stepUntil(world.harness, [&] { return levelList() != nullptr && inputOn(); }));
        engine::TableView* table = levelList()->getTable()->getTableView();
        fling(-600.0f);
        closeWhileGliding(table, byKey, [&] { return levelList() == nullptr; });
        if (HasFatalFailure())
            return;
        expectMenuAnswersATap();
        world.harness.run(engine::Scene::create());
        world.harness.step(2);
    }
}

TEST_F(MenuTransitionTest, AnAchievementsListClosedWhileItGlidesReturnsToTheSettingsPage) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        start();
        openAchievements();
        engine::TableView* table = achievements()->getTable()->getTableView();
        // To the end of the list first, then a fling back towards its top.
        fling(800.0f);
        ASSERT_TRUE(stepUntil(
            world.harness, [&] { return !table->isDecelerating(); }, 300));
        fling(-800.0f);
        closeWhileGliding(table, byKey, [&] { return achievements() == nullptr; });
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(stepUntil(world.harness, inputOn, 120)) << "input never came back";
        EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);
        world.harness.tap(kSettingsBack);
        expectMenuAnswersATap();
        world.harness.run(engine::Scene::create());
        world.harness.step(2);
    }
}

// The level starts 0.16 s after the tap on its row; a back key in between must not leave the new
// scene without input.
TEST_F(MenuTransitionTest, TheBackKeyRightAfterATapOnALevelLeavesTheLevelPlayable) {
    world.unlockLevels(World2, 3);
    start();
    world.harness.tap(kWorld1Button);
    ASSERT_TRUE(stepUntil(world.harness, [&] { return levelList() != nullptr && inputOn(); }));
    engine::Scene* menuScene = engine::Director::getInstance()->getRunningScene();
    world.harness.tap({360.0f, 1150.0f - 117.0f * 1.5f});
    world.harness.step(2);
    world.harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(
        world.harness, [&] { return engine::Director::getInstance()->getRunningScene() != menuScene; }, 60));
    EXPECT_TRUE(world.harness.logContains("level : 2"));
    EXPECT_TRUE(inputOn()) << "the level would take no touch";
}

TEST_F(MenuTransitionTest, TheBackKeyWhileTheMenuPageLeavesForTheSettingsDoesNotQuit) {
    start();
    world.harness.tap(kSettingsAfterEnter);
    ASSERT_TRUE(inputOn()) << "the settings button leaves with input on";
    world.harness.step(5);
    world.harness.key(engine::KeyCode::Back);
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
    ASSERT_TRUE(stepUntil(world.harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);

    // Once the page is there the back key works again.
    world.harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(world.harness, [&] { return menu->getSettingLayer() == nullptr && inputOn(); }));
    EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
}

TEST_F(MenuTransitionTest, TheMenuSoundSwitchShowsTheSettingChangedOnTheSettingsPage) {
    start();
    ASSERT_TRUE(KxConfig::getConfig()->getSound());
    engine::Node* menuSound = menu->getMenuLayer()->getChildByTag(3);
    for (const bool soundAfter : {false, true}) {
        openSettings();
        world.harness.tap(kSettingsSound);
        ASSERT_EQ(KxConfig::getConfig()->getSound(), soundAfter);
        world.harness.tap(kSettingsBack);
        ASSERT_TRUE(
            stepUntil(world.harness, [&] { return menu->getSettingLayer() == nullptr && inputOn(); }));
        EXPECT_TRUE(showsFrame(menuSound, soundAfter ? OUTGAMES.sound_enable : OUTGAMES.sound_disable));

        // A press on the menu's switch now flips the real setting and its picture together.
        world.harness.tap(kSoundAfterEnter);
        EXPECT_EQ(KxConfig::getConfig()->getSound(), !soundAfter);
        EXPECT_TRUE(showsFrame(menuSound, soundAfter ? OUTGAMES.sound_disable : OUTGAMES.sound_enable));
        world.harness.tap(kSoundAfterEnter);
        ASSERT_EQ(KxConfig::getConfig()->getSound(), soundAfter);
    }
}

} // namespace
