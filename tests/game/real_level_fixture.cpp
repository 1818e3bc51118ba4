// The real start-up path into a level, with the generated resources.
#include "game/real_level_fixture.h"

#include <filesystem>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace shelltest {

// Boots the application on a fresh data root and steps frames until a level waits for its first
// shot. SetUp has to come first, because it points the file lookup at the generated resources.
// openReadyLevel then hands the start level to SceneFlow and launches, and TearDown puts that
// level and the shared caches back for the next test.
RealLevelTest::RealLevelTest(const char* dataTag, const char* neededLevel, int wide, int high)
    : data{dataTag}, harness{wide, high}, mNeededLevel{neededLevel} {}

void RealLevelTest::SetUp() {
    // The skip returns from here, so neither root is changed, yet gtest still calls TearDown.
    if (!std::filesystem::exists(std::string(POPCOMB_TEST_RESOURCES) + "/" + mNeededLevel)) {
        GTEST_SKIP() << "no generated resources";
    }
    useFreshDataRoot(data);
    engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
}

void RealLevelTest::TearDown() {
    SceneFlow::setStartLevel(World1, 0);
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
}

Game* RealLevelTest::openReadyLevel(GameType type, int level, int frames) {
    SceneFlow::setStartLevel(type, level);
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    for (int frame = 0; frame < frames; ++frame) {
        harness.step();
        // The cast gives null while another scene runs, so those frames just pass.
        auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
        if (game != nullptr && game->getBubbleMap() != nullptr && game->getBubbleMap()->getState() == Ready) {
            return game;
        }
    }
    return nullptr;
}

std::string RealLevelTest::picture(const std::string& name) {
    return std::string(POPCOMB_TEST_BINARY_DIR) + "/" + name;
}

} // namespace shelltest
