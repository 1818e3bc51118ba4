// Grid nodes: the waves ripple the drawn target, and the grid can be removed once they stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/Waves.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Grid.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// The x of the first red pixel on row y, scanning right from x = 0 (the target is red from x = 100).
int redEdge(engine::testing::HeadlessHarness& harness, int y) {
    for (int x = 0; x < 720; ++x) {
        if (harness.pixelAt(x, y).r > 128)
            return x;
    }
    return -1;
}

// Shows `target` through a grid node whose waves ripple for ever; two frames on, drawn.
GridNode* rippleInScene(engine::testing::HeadlessHarness& harness, Scene* scene, Node* target) {
    GridNode* grid = GridNode::create();
    grid->setTarget(target);
    scene->addChild(grid);
    harness.run(scene);
    grid->runAction(RepeatForever::create(Waves::create(1.0f, Size(30, 15), 2, 10)));
    harness.step(2);
    harness.render();
    return grid;
}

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
    EXPECT_GT(highest, 108);
}

TEST_F(GridNodes, TheGridCanBeRemovedOnceTheActionHasStopped) {
    grid->runAction(Waves::create(0.5f, Size(10, 10), 1, 60));
    harness.step(45);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    ASSERT_NE(grid->getGrid(), nullptr) << "a finished grid action leaves its grid";
    grid->setGrid(nullptr);
    harness.step();
    harness.render();
    EXPECT_EQ(redEdge(harness, 200), 100);
}

TEST_F(GridNodes, RemovingTheGridUnderARunningActionIsHarmless) {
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
        engine::testing::HeadlessHarness harness(c.width, c.height);
        Scene* scene = Scene::create();
        ColorLayer* target = ColorLayer::create(Color4B(255, 0, 0, 255), 620, 1280);
        target->setPosition(100, 0);
        GridNode* grid = rippleInScene(harness, scene, target);
        ASSERT_NE(grid->getGrid(), nullptr);
        const Texture* first = grid->getGrid()->getTexture();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPixelsWide(), c.width);
        EXPECT_EQ(first->getPixelsHigh(), c.height);
        harness.step(3);
        harness.render();
        EXPECT_EQ(grid->getGrid()->getTexture(), first) << c.width << " x " << c.height;
        EXPECT_EQ(harness.pixelAt(400, 640).r, 255) << "the target still shows through the grid";
    }
}

// Over a picture that fills the whole grid area with full alpha, the mesh draws without blending.
// A picture that only claims full alpha (its texels are half see-through) shows which way it went:
// blended, the red layer below shows through; unblended, it does not.
TEST(GridNodeBlending, OnlyAnOpaquePictureOverTheWholeAreaSkipsBlending) {
    engine::testing::HeadlessHarness harness;
    std::vector<uint8_t> halfBlue(16 * 16 * 4, 0);
    for (size_t i = 0; i < halfBlue.size(); i += 4) {
        halfBlue[i + 2] = 255;
        halfBlue[i + 3] = 128;
    }
    Texture* texture = Texture::createWithRGBA(halfBlue.data(), 16, 16);
    texture->retain();
    struct Case {
        const char* what;
        float scaleX, scaleY, rotation;
        uint8_t opacity;
        bool blended;
    };
    for (const Case c :
         {Case{"covering", 45, 80, 0, 255, false}, Case{"half the width", 22.5f, 80, 0, 255, true},
          Case{"turned", 80, 80, 90, 255, true}, Case{"faded", 45, 80, 0, 254, true}}) {
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4B(255, 0, 0, 255)));
        SpriteFrame* claimsOpaque =
            SpriteFrame::create(texture, {0, 0, 16, 16}, false, {0, 0}, Size(16, 16), true);
        Sprite* picture = Sprite::createWithSpriteFrame(claimsOpaque);
        picture->setAnchorPoint({0, 0});
        picture->setScale(c.scaleX, c.scaleY);
        if (c.rotation != 0) {
            picture->setAnchorPoint({0.5f, 0.5f});
            picture->setPosition(360, 640);
            picture->setRotation(c.rotation);
        }
        picture->setOpacity(c.opacity);
        rippleInScene(harness, scene, picture);
        EXPECT_EQ(harness.pixelAt(300, 640).r > 40, c.blended) << c.what;
    }
    texture->release();
}
