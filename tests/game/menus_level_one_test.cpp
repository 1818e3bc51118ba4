// Level 1 of either world goes through the help pages, whose play button starts it.
#include "menus_world.h"

#include "app/Game.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {
bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

// Follows the whole way from the list through loading to the help pages and into the game, for
// both worlds.
TEST(LevelOne, ShowsTheHelpPagesFirstAndTheirPlayButtonStartsIt) {
    for (GameType type : {World1, World2}) {
        // Made anew in each pass, so the second world does not start from the first one's unlocked
        // rows or running scene.
        MenusWorld world;
        world.unlockLevels(type, 1);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(LevelLayer::createLevelLayer(type));
        world.harness.run(scene);
        ASSERT_TRUE(stepUntil(world.harness, inputOn, 60));

        // The middle of the top row: the list's top at 1150, less a row of 117, plus 58, is 1091.
        world.harness.tap({359.0f, 1150.0f - 117.0f + 58.0f});
        HelpLayer* help = nullptr;
        // Loading takes a varying number of frames, so the loop stops as soon as the help layer
        // appears; 2000 only bounds a failure.
        for (int frame = 0; frame < 2000 && help == nullptr; ++frame) {
            world.harness.step();
            help = findNode<HelpLayer>(engine::Director::getInstance()->getRunningScene());
        }
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getMode(), 1);
        world.harness.step();

        world.harness.tap({570.0f, 50.0f});
        world.harness.step();
        auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getGameType(), type);
        EXPECT_EQ(game->getLevel(), 1);
    }
}
} // namespace
