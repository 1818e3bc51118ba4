// The real start-up path into a level with the generated resources: the board after its opening,
// saved as a picture in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "game/shell_fixture.h"

namespace {

struct LevelShot {
    GameType type;
    int level;
    const char* picture;
};

class BoardScreenshotTest : public ::testing::TestWithParam<LevelShot> {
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

    // Steps until the play scene runs; it must have built its board.
    Game* openLevel(const LevelShot& shot) {
        SceneFlow::setStartLevel(shot.type, shot.level);
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        for (int frame = 0; frame < 2000; ++frame) {
            harness.step();
            if (auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene())) {
                EXPECT_NE(game->getBubbleMap(), nullptr) << "the play scene built no board";
                return game->getBubbleMap() != nullptr ? game : nullptr;
            }
        }
        for (const std::string& line : harness.log()) {
            ADD_FAILURE() << line;
        }
        return nullptr;
    }

    shelltest::TempDir data{"board-shot"};
    engine::testing::HeadlessHarness harness;
};

TEST_P(BoardScreenshotTest, TheBoardIsReadyAfterItsOpening) {
    const LevelShot& shot = GetParam();
    Game* game = openLevel(shot);
    ASSERT_NE(game, nullptr);
    BubbleMap* board = game->getBubbleMap();
    harness.step(200);
    EXPECT_EQ(board->getState(), Ready);
    ASSERT_NE(board->getChildByTag(BubbleMap::kCurrentBubbleTag), nullptr);
    ASSERT_NE(board->getChildByTag(BubbleMap::kNextBubbleTag), nullptr);
    if (shot.type == World2) {
        board->computeMaxRowIndex();
        const BubbleLayer* layer = board->getBubbleLayer();
        const float lowest = layer->getPositionY() + layer->getRowOrigins()[board->getMaxRowIndex()].y;
        EXPECT_LT(lowest, 755.0f) << "risen to the start line, then sinking";
        EXPECT_GT(lowest, 405.0f) << "fast down to 647, then slowly, still above the danger zone";
    }
    const std::string file = std::string(POPCOMB_TEST_BINARY_DIR) + "/" + shot.picture;
    EXPECT_TRUE(harness.saveScreenshot(file));
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardScreenshotTest,
                         ::testing::Values(LevelShot{World1, 2, "board_world1_level2.png"},
                                           LevelShot{World2, 5, "board_world2_level5.png"}),
                         [](const ::testing::TestParamInfo<LevelShot>& info) {
                             return "World" + std::to_string(info.param.type) + "Level" +
                                    std::to_string(info.param.level);
                         });

} // namespace
