// A magic strike and a rocket lane in progress over a generated level, saved as pictures in the
// build folder for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "game/shell_fixture.h"

namespace {

struct EffectShot {
    BubbleType shooter;
    int frames; // after the release
    const char* picture;
};

class SpecialsScreenshotTest : public ::testing::TestWithParam<EffectShot> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(POPCOMB_TEST_RESOURCES) + "/levels/world1/level_2.xml")) {
            GTEST_SKIP() << "no generated resources";
        }
        shelltest::useFreshDataRoot(data);
        engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    }
    void TearDown() override {
        SceneFlow::setStartLevel(World1, 0);
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }

    // Steps until the board of world 1, level 2 waits for its first shot.
    BubbleMap* openReadyBoard() {
        SceneFlow::setStartLevel(World1, 2);
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        // The atlases decode on the loader's worker thread: give it real time between frames.
        for (int frame = 0; frame < 3000; ++frame) {
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
            if (game != nullptr && game->getBubbleMap() != nullptr &&
                game->getBubbleMap()->getState() == Ready) {
                return game->getBubbleMap();
            }
        }
        return nullptr;
    }

    shelltest::TempDir data{"specials-shot"};
    engine::testing::HeadlessHarness harness;
};

TEST_P(SpecialsScreenshotTest, TheEffectIsOnScreen) {
    const EffectShot& shot = GetParam();
    BubbleMap* board = openReadyBoard();
    ASSERT_NE(board, nullptr);
    auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
    ASSERT_NE(current, nullptr);
    board->getBubbleManager()->changeBubble(shot.shooter, current);
    const engine::Vec2 aim{300.0f, 900.0f};
    harness.touchDown(aim);
    harness.step(5);
    harness.touchUp(aim);
    harness.step(shot.frames);
    if (shot.shooter == Magic) {
        EXPECT_EQ(board->getState(), MagicRunning);
        EXPECT_GT(board->getStrikesPending(), 0);
    }
    const std::string file = std::string(POPCOMB_TEST_BINARY_DIR) + "/" + shot.picture;
    EXPECT_TRUE(harness.saveScreenshot(file));
}

INSTANTIATE_TEST_SUITE_P(Effects, SpecialsScreenshotTest,
                         ::testing::Values(EffectShot{Magic, 60, "specials_magic_strike.png"},
                                           EffectShot{Rocket, 12, "specials_rocket_lane.png"}),
                         [](const ::testing::TestParamInfo<EffectShot>& info) {
                             return std::string(info.param.shooter == Magic ? "Magic" : "Rocket");
                         });

} // namespace
