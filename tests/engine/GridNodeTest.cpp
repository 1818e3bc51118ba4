// Grid nodes: the waves ripple the drawn target, and the grid can be removed once they stop.
#include <gtest/gtest.h>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/Waves.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Grid.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// The x of the first red pixel on row y, scanning right from x = 0 (the target is red from x = 100).
int redEdge(engine::testing::HeadlessHarness& harness, int y) {
    for (int x = 0; x < 720; ++x) {
        // The first match ends the scan, so red further right has no effect. A half-blended edge
        // pixel counts only when its red is above 128.
        if (harness.pixelAt(x, y).r > 128)
            return x;
    }
    return -1;
}

// Every test starts with the target drawn through the grid node, which holds it by setTarget
// rather than as a child added here. At x = 100 and 620 wide it reaches exactly to x = 720, so its
// left edge is the one to measure.
class GridNodes : public ::testing::Test {
protected:
    void SetUp() override {
        target = ColorLayer::create(Color4B(255, 0, 0, 255), 620, 1280);
        target->setPosition(100, 0);
        grid = GridNode::create();
        grid->setTarget(target);
        scene->addChild(grid);
        harness.run(scene);
        harness.step();
    }

    // Members are built in the order they are declared, so the harness is up before
    // Scene::create() runs. Keep it first.
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    ColorLayer* target = nullptr;
    GridNode* grid = nullptr;
};

} // namespace

TEST_F(GridNodes, WithoutAGridTheTargetDrawsInPlace) {
    harness.render();
    EXPECT_EQ(redEdge(harness, 200), 100);
    EXPECT_EQ(grid->getGrid(), nullptr);
}

TEST_F(GridNodes, WavesMoveTheTargetsEdgeBackAndForth) {
    grid->runAction(Waves::create(1.0f, Size(30, 15), 2, 60));
    harness.step();
    ASSERT_NE(grid->getGrid(), nullptr);
    EXPECT_EQ(grid->getGrid()->getColumns(), 30);
    EXPECT_EQ(grid->getGrid()->getRows(), 15);
    // Each starts beyond the far end of its range, so the first measured edge replaces both.
    int lowest = 720;
    int highest = -1;
    for (int frame = 0; frame < 30; ++frame) {
        harness.step();
        harness.render();
        const int edge = redEdge(harness, 200);
        lowest = std::min(lowest, edge);
        highest = std::max(highest, edge);
    }
    // Depth 60 in front of a 1280-point-high view moves x = 100 by about 15 points either way.
    EXPECT_LT(lowest, 92);
    // The edge is 260 points left of the centre at x = 360, and perspective moves it outward or
    // inward as the wave comes nearer or recedes. Asking for 8 of the 15 points leaves room for
    // frames that miss the peak.
    EXPECT_GT(highest, 108);
}

TEST_F(GridNodes, TheGridCanBeRemovedOnceTheActionHasStopped) {
    grid->runAction(Waves::create(0.5f, Size(10, 10), 1, 60));
    // At 60 steps a second the half-second action ends after about 30, so 45 leave a margin.
    harness.step(45);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    ASSERT_NE(grid->getGrid(), nullptr) << "a finished grid action leaves its grid";
    grid->setGrid(nullptr);
    harness.step();
    harness.render();
    EXPECT_EQ(redEdge(harness, 200), 100);
}

TEST_F(GridNodes, RemovingTheGridUnderARunningActionIsHarmless) {
    // The repeat keeps the action running after its grid is gone: the second ten steps update it
    // with none set, and the edge back at 100 shows that it did not put one back.
    grid->runAction(RepeatForever::create(Waves::create(0.5f, Size(10, 10), 1, 60)));
    harness.step(10);
    grid->setGrid(nullptr);
    harness.step(10);
    harness.render();
    EXPECT_EQ(redEdge(harness, 200), 100);
    grid->removeFromParent();
    harness.step();
}

// The target holds the pixels the frame shows, not the design area's, and lasts from frame to frame.
TEST(GridNodeTarget, MatchesTheFramesPixelsAndIsReused) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{450, 800}, Case{360, 640}, Case{720, 1280}}) {
        // The frame size is fixed when the harness is built, so each case makes its own instead of
        // using the fixture. Sample points stay in design points, which is why (400, 640) also
        // works for a 360 x 640 frame.
        engine::testing::HeadlessHarness harness(c.width, c.height);
        Scene* scene = Scene::create();
        ColorLayer* target = ColorLayer::create(Color4B(255, 0, 0, 255), 620, 1280);
        target->setPosition(100, 0);
        GridNode* grid = GridNode::create();
        grid->setTarget(target);
        scene->addChild(grid);
        harness.run(scene);
        grid->runAction(RepeatForever::create(Waves::create(1.0f, Size(30, 15), 2, 10)));
        harness.step(2);
        harness.render();
        ASSERT_NE(grid->getGrid(), nullptr);
        const Texture* first = grid->getGrid()->getTexture();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPixelsWide(), c.width);
        EXPECT_EQ(first->getPixelsHigh(), c.height);
        harness.step(3);
        harness.render();
        // Comparing pointers, not sizes, is what catches a new texture made for each frame.
        EXPECT_EQ(grid->getGrid()->getTexture(), first) << c.width << " x " << c.height;
        EXPECT_EQ(harness.pixelAt(400, 640).r, 255) << "the target still shows through the grid";
    }
}
