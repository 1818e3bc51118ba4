// Level 1 of either world goes through the help pages, whose play button starts it.
#include "menus_world.h"

#include "app/Game.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/KeyCode.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {
// Runs a level screen headless, sends taps and Back presses, and steps frames until the expected
// screen turns up in the running scene. The tests follow level 1 forward from the list through the
// help page into the game, and backward from the help page through the list to the menu page, once
// for each world. Screens are looked up again from the running scene after a change, because the
// scene itself is replaced. Input must be on before a press is sent.
bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

TEST(LevelOne, ShowsTheHelpPagesFirstAndTheirPlayButtonStartsIt) {
    for (GameType type : {World1, World2}) {
        // Built inside the loop, so the second world starts with a new harness and without the
        // rows unlocked for the first.
        MenusWorld world;
        world.unlockLevels(type, 1);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(LevelLayer::createLevelLayer(type));
        world.harness.run(scene);
        ASSERT_TRUE(stepUntil(world.harness, inputOn, 60));

        // The centre of the top row: 1150 - 117 + 58 = 1091. With one level unlocked, the list
        // opens with level 1 there.
        world.harness.tap({359.0f, 1150.0f - 117.0f + 58.0f});
        HelpLayer* help = nullptr;
        // Stops on the first frame that holds the help page; 2000 is just the limit before the
        // assertion below fails.
        for (int frame = 0; frame < 2000 && help == nullptr; ++frame) {
            world.harness.step();
            help = findNode<HelpLayer>(engine::Director::getInstance()->getRunningScene());
        }
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getMode(), 1);
        world.harness.step();

        world.harness.tap({570.0f, 50.0f});
        world.harness.step();
        // The game is itself the running scene, so a cast is enough and no subtree is searched.
        auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getGameType(), type);
        EXPECT_EQ(game->getLevel(), 1);
    }
}

// The back key before level 1 goes back to that world's level list, and from there to a menu page
// whose controls stand where they always do.
TEST(LevelOne, TheBackKeyOnItsHelpPagesReturnsToTheLevelList) {
    for (GameType type : {World1, World2}) {
        SCOPED_TRACE(int(type));
        MenusWorld world;
        world.unlockLevels(type, 1);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(HelpLayer::createHelpLayer(type, 1));
        world.harness.run(scene);
        world.harness.step(30);

        world.harness.key(engine::KeyCode::Back);
        world.harness.key(engine::KeyCode::Back); // a second press before the scene changes adds nothing
        LevelLayer* list = nullptr;
        for (int frame = 0; frame < 600 && list == nullptr; ++frame) {
            world.harness.step();
            list = findNode<LevelLayer>(engine::Director::getInstance()->getRunningScene());
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getGameType(), type);
        auto* menu = findNode<MainMenu>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(menu, nullptr);
        // A Back press sent while input is off is not delivered, so the list has to finish its
        // entrance before the next key.
        ASSERT_TRUE(stepUntil(world.harness, inputOn, 600));
        EXPECT_EQ(menu->getCurLayer(), MainMenu::LevelPage);

        world.harness.key(engine::KeyCode::Back);
        world.harness.step(200);
        // The help scene's leaving keeps the menu atlases the new menu has loaded.
        EXPECT_FALSE(world.harness.logContains("no sprite frame"));
        EXPECT_EQ(menu->getCurLayer(), MainMenu::MenuPage);
        EXPECT_EQ(findNode<LevelLayer>(menu), nullptr);
        engine::Node* page = menu->getMenuLayer();
        // Each row holds a control's tag and its resting place. Position and scale are both
        // compared, so a control left halfway through its entrance fails too.
        const struct {
            int tag;
            float x, y;
        } places[] = {{1, 387.0f, 760.0f}, {2, 612.0f, 535.0f}, {4, 344.0f, 469.0f}, {6, 360.0f, 1100.0f}};
        for (const auto& place : places) {
            engine::Node* control = page->getChildByTag(place.tag);
            ASSERT_NE(control, nullptr);
            EXPECT_NEAR(control->getPositionX(), place.x, 0.5f) << place.tag;
            EXPECT_NEAR(control->getPositionY(), place.y, 0.5f) << place.tag;
            EXPECT_NEAR(control->getScaleX(), 1.0f, 1e-3f) << place.tag;
        }
    }
}
} // namespace
