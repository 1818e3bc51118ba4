// The real start-up path into a level with the generated resources: the board after its opening,
// saved as a picture in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "board/CircleSprite.h"
#include "board/Route.h"
#include "engine/director/Director.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/real_level_fixture.h"
#include "overlays/InfoLayer.h"
#include "resources/Res.h"

namespace {

// Launches the application itself, follows it into the play scene and judges the board by its
// rendered pixels. openLevel chooses the level, launches and steps frames until the play scene is
// running; the tests then allow 200 more frames for the opening. One test saves a picture, one
// measures the aim dots, and one compares the same spots with points labels shown and hidden. The
// start level and the texture caches outlive a test, so TearDown resets them.
struct LevelShot {
    GameType type;
    int level;
    const char* picture;
};

class BoardScreenshotTest : public shelltest::RealLevelTest, public ::testing::WithParamInterface<LevelShot> {
protected:
    // The window the desktop opens, unless a test asks for another.
    BoardScreenshotTest() : BoardScreenshotTest(450, 800) {}
    BoardScreenshotTest(int wide, int high)
        : RealLevelTest("board-shot", "levels/world1/level_2.xml", wide, high) {}

    // Steps until the play scene runs; it must have built its board.
    Game* openLevel(const LevelShot& shot) {
        // The start level has to be chosen before the launch, since the launch begins the path
        // into the level.
        SceneFlow::setStartLevel(shot.type, shot.level);
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        // The limit of 2000 frames, about 33 seconds at 60 frames per second, keeps a start-up
        // that gets stuck from hanging the test.
        for (int frame = 0; frame < 2000; ++frame) {
            harness.step();
            if (auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene())) {
                EXPECT_NE(game->getBubbleMap(), nullptr) << "the play scene built no board";
                // A play scene without a board is returned as null, so the callers' first
                // assertion stops them before they use the board.
                return game->getBubbleMap() != nullptr ? game : nullptr;
            }
        }
        // Reached only if the play scene never came; the log lines become failure messages that
        // show how far the start-up got.
        for (const std::string& line : harness.log()) {
            ADD_FAILURE() << line;
        }
        return nullptr;
    }
};

// A window of the design's own size, a texel to a pixel.
class FullScaleBoardTest : public BoardScreenshotTest {
protected:
    FullScaleBoardTest() : BoardScreenshotTest(720, 1280) {}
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
    const std::string file = picture(shot.picture);
    EXPECT_TRUE(harness.saveScreenshot(file));
}

double luminance(const engine::Color4B& c) {
    // The weights add up to 1, so the result keeps the 0 to 255 range of the channels: white gives
    // 255 and pure green about 150.
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Frame pixels across the dot's middle, left to right, that are bright.
int brightRun(engine::testing::HeadlessHarness& harness, const engine::Vec2& centre, float radius) {
    int run = 0;
    // Board coordinates span 720 by 1280 with y upwards, the frame 450 by 800 with y downwards. A
    // dot at y 900 is therefore read on frame row (1280 - 900) x 0.625 = 237.
    const float toFrame = 450.0f / 720.0f;
    const int cx = static_cast<int>(centre.x * toFrame);
    const int cy = static_cast<int>((1280.0f - centre.y) * toFrame);
    // Two extra pixels on either side keep rounding from cutting off the core: a radius of 10
    // gives 6 + 2 = 8.
    const int reach = static_cast<int>(radius * toFrame) + 2;
    for (int x = cx - reach; x <= cx + reach; ++x) {
        run += luminance(harness.framePixelAt(x, cy)) >= 180.0 ? 1 : 0;
    }
    return run;
}

TEST_P(BoardScreenshotTest, TheAimDotsHaveABrightCoreInADarkRimSeveralPixelsAcross) {
    Game* game = openLevel(GetParam());
    ASSERT_NE(game, nullptr);
    BubbleMap* board = game->getBubbleMap();
    harness.step(200);
    ASSERT_EQ(board->getState(), Ready);
    // Counts the dots that pass the filter below; without it the test would succeed even if every
    // dot were skipped.
    int judged = 0;
    for (const engine::Vec2 aim : {engine::Vec2{150, 900}, engine::Vec2{360, 900}, engine::Vec2{690, 700}}) {
        harness.touchDown(aim);
        harness.step(20);
        // Drawn after the 20 frames, so the pixels show the dots where they are now.
        harness.render();
        for (CircleSprite* dot : board->getRoute()->getDots()) {
            const engine::Vec2 at = dot->getPosition();
            // Dots under the deck or the top band are hidden by them, and the far ones are small.
            if (!dot->isVisible() || dot->getScale() < 0.5f || at.y < 340.0f || at.y > 1000.0f) {
                continue;
            }
            ++judged;
            // The content size is unscaled: a width of 40 at scale 0.5 gives a radius of 10, and
            // the rim is then sampled 8 from the centre.
            const float radius = dot->getContentSize().width / 2 * dot->getScale();
            EXPECT_GE(luminance(harness.pixelAt(static_cast<int>(at.x), static_cast<int>(at.y))), 200.0)
                << "core at " << at.x << "," << at.y;
            // The rim is sampled to the right, to the left and above, not below.
            for (const engine::Vec2 side : {engine::Vec2{1, 0}, engine::Vec2{-1, 0}, engine::Vec2{0, 1}}) {
                const engine::Vec2 rim = at + side * (radius * 0.8f);
                EXPECT_LE(luminance(harness.pixelAt(static_cast<int>(rim.x), static_cast<int>(rim.y))), 90.0)
                    << "rim at " << rim.x << "," << rim.y;
            }
            EXPECT_GE(brightRun(harness, at, radius), 5) << "core across at " << at.x << "," << at.y;
        }
        harness.touchUp({aim.x, 200.0f}); // let go below the band: nothing fires
        harness.step();
    }
    EXPECT_GE(judged, 6);
}

// The exchange cue: two bright arcs turning around the next bubble, on the pad the exchange buttons
// cover, so that a tap on the cue swaps the launcher bubbles. Inside the arcs, between them and the
// bubble, the pad stays dark.
TEST_P(BoardScreenshotTest, TheExchangeCueRingsTheNextBubbleWhereATapSwapsIt) {
    Game* game = openLevel(GetParam());
    ASSERT_NE(game, nullptr);
    BubbleMap* board = game->getBubbleMap();
    harness.step(200);
    ASSERT_EQ(board->getState(), Ready);
    const engine::Vec2 next = board->getChildByTag(BubbleMap::kNextBubbleTag)->getPosition();
    auto at = [&](float radius, float degrees, float side) {
        const float a = degrees * 3.14159265f / 180.0f;
        return next + engine::Vec2{side * radius * std::cos(a), radius * std::sin(a)};
    };
    auto lum = [&](const engine::Vec2& p) {
        return luminance(
            harness.pixelAt(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
    };
    for (const float side : {1.0f, -1.0f}) {
        harness.render();
        for (const float degrees : {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}) {
            EXPECT_GE(lum(at(53, degrees, side)), 200.0)
                << "cue at side " << side << ", " << degrees << " degrees";
            EXPECT_LE(lum(at(47, degrees, side)), 80.0)
                << "pad at side " << side << ", " << degrees << " degrees";
        }
        engine::Node* current = board->getChildByTag(BubbleMap::kCurrentBubbleTag);
        engine::Node* waiting = board->getChildByTag(BubbleMap::kNextBubbleTag);
        harness.tap(at(53, 0, side));
        harness.step();
        EXPECT_EQ(board->getChildByTag(BubbleMap::kCurrentBubbleTag), waiting)
            << "tap on the cue at side " << side;
        EXPECT_EQ(board->getChildByTag(BubbleMap::kNextBubbleTag), current)
            << "tap on the cue at side " << side;
    }
}

TEST_P(BoardScreenshotTest, PointsRisingIntoTheTopBandNeverShowBesideTheCounters) {
    Game* game = openLevel(GetParam());
    ASSERT_NE(game, nullptr);
    BubbleMap* board = game->getBubbleMap();
    harness.step(200);
    // Points labels as a big burst leaves them, at the end of their rise: beside each count.
    std::vector<engine::CharMapLabel*> labels;
    for (const engine::Vec2 at :
         {engine::Vec2{185, 1059}, engine::Vec2{430, 1086}, engine::Vec2{630, 1059}}) {
        engine::CharMapLabel* points = engine::CharMapLabel::create("00", LBL.score_number, 20, 25, '/');
        ASSERT_NE(points, nullptr);
        points->setScale(1.08f);
        points->setPosition(at);
        board->addChild(points, 2);
        labels.push_back(points);
    }
    auto slotPixels = [&] {
        harness.render();
        std::vector<int> pixels;
        for (const engine::Vec2 at :
             {engine::Vec2{185, 1059}, engine::Vec2{430, 1086}, engine::Vec2{630, 1059}}) {
            // Fifteen columns by nine rows give 135 samples around each position, 405 in one call,
            // in a fixed order so that two results can be compared directly.
            for (int dx = -14; dx <= 14; dx += 2) {
                for (int dy = -8; dy <= 8; dy += 2) {
                    const engine::Color4B c =
                        harness.pixelAt(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                    // Packs the three channels into one number without overlap, since each stays
                    // below 256; alpha is left out.
                    pixels.push_back(c.r + c.g * 256 + c.b * 65536);
                }
            }
        }
        return pixels;
    };
    const std::vector<int> withPoints = slotPixels();
    // No frame is stepped between the two readings, so nothing else moves and a difference can
    // only come from the labels.
    for (engine::CharMapLabel* points : labels) {
        points->setVisible(false);
    }
    EXPECT_EQ(withPoints, slotPixels());
}

// The counters' plates are pieces of the cap drawn again above the board: they must show the cap
// beneath them, wherever the atlas keeps its texels. The software renderer picks the texels of
// different turned quads a little differently (edges move by a pixel), so the measure is the mean
// channel difference: about 2 for the same picture, 19 for a piece read from the wrong texels.
TEST_P(FullScaleBoardTest, TheCounterPlatesShowTheCapBeneathThem) {
    Game* game = openLevel(GetParam());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getInfoLayer(), nullptr);
    harness.step(200);
    std::vector<engine::Node*> plates;
    for (engine::Node* child : game->getInfoLayer()->getChildren()) {
        if (child->getTag() == InfoLayer::kCounterPlateTag)
            plates.push_back(child);
    }
    ASSERT_EQ(plates.size(), 3u);
    auto topBand = [&] {
        harness.render();
        std::vector<engine::Color4B> pixels;
        for (int y = 1036; y < 1112; ++y) {
            for (int x = 80; x < 670; ++x)
                pixels.push_back(harness.pixelAt(x, y));
        }
        return pixels;
    };
    const std::vector<engine::Color4B> withPlates = topBand();
    for (engine::Node* plate : plates)
        plate->setVisible(false);
    const std::vector<engine::Color4B> capAlone = topBand();
    double difference = 0.0;
    for (size_t i = 0; i < withPlates.size(); ++i) {
        const engine::Color4B a = withPlates[i], b = capAlone[i];
        difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    EXPECT_LE(difference / double(withPlates.size() * 3), 6.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardScreenshotTest,
                         ::testing::Values(LevelShot{World1, 2, "board_world1_level2.png"},
                                           LevelShot{World2, 5, "board_world2_level5.png"}),
                         [](const ::testing::TestParamInfo<LevelShot>& info) {
                             return "World" + std::to_string(info.param.type) + "Level" +
                                    std::to_string(info.param.level);
                         });
INSTANTIATE_TEST_SUITE_P(Levels, FullScaleBoardTest,
                         ::testing::Values(LevelShot{World1, 2, nullptr}, LevelShot{World2, 5, nullptr}),
                         [](const ::testing::TestParamInfo<LevelShot>& info) {
                             return "World" + std::to_string(info.param.type) + "Level" +
                                    std::to_string(info.param.level);
                         });

} // namespace
