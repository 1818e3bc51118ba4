// Grid nodes: the waves ripple the drawn target, and the grid can be removed once they stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/Waves.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/Renderer.h"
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
        // The first match ends the scan, so red further right has no effect. A half-blended edge
        // pixel counts only when its red is above 128.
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

namespace {

// A picture the size of the design area, opaque, with no black pixel: a gradient.
Texture* gradientPicture() {
    constexpr int w = 72, h = 128;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(40 + x * 2);
            p[1] = uint8_t(60 + y);
            p[2] = 120;
            p[3] = 255;
        }
    }
    return Texture::createWithRGBA(pixels.data(), w, h);
}

Sprite* coveringSprite(Texture* texture) {
    Sprite* picture = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, {0, 0, 72, 128}, false, {0, 0}, Size(72, 128), true));
    picture->setAnchorPoint({0, 0});
    picture->setScale(10.0f);
    return picture;
}

// The frame pixels on the frame's border that show the clear colour (black).
int blackBorderPixels(engine::testing::HeadlessHarness& harness, int width, int height) {
    int black = 0;
    auto isBlack = [&](int x, int y) {
        const Color4B c = harness.framePixelAt(x, y);
        return c.r < 8 && c.g < 8 && c.b < 8;
    };
    for (int x = 0; x < width; ++x) {
        black += isBlack(x, 0) + isBlack(x, height - 1);
    }
    for (int y = 1; y < height - 1; ++y) {
        black += isBlack(0, y) + isBlack(width - 1, y);
    }
    return black;
}

} // namespace

// The frame's pixels, row by row.
std::vector<Color4B> framePixels(engine::testing::HeadlessHarness& harness, int width, int height) {
    std::vector<Color4B> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(harness.framePixelAt(x, y));
        }
    }
    return pixels;
}

bool samePixels(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Color4B& p, const Color4B& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b;
    });
}

// An opaque picture in the scene that a grid node also shows through its rippling mesh (the main
// menu's background): the mesh covers the frame, so the picture's own place and the clear are
// never submitted, and the frame is the one drawn when they are (a grid node whose target is a
// plain node holding a copy of the picture blends its mesh and hides nothing). During the ripple no
// border pixel shows the clear colour.
TEST(GridNodeCover, TheMeshHidesThePicturesOwnPlaceAndLeavesNoGapAtTheEdges) {
    constexpr int kWidth = 450, kHeight = 800;
    const std::vector<int> checkpoints = {20, 75, 130, 190, 260};
    engine::testing::HeadlessHarness harness(kWidth, kHeight);
    Texture* texture = gradientPicture();
    texture->retain();
    struct Drawn {
        std::vector<std::vector<Color4B>> frames;
        std::vector<long long> pixels;
        int framesWithGaps = 0;
    };
    auto ripple = [&](bool pictureIsTheTarget) {
        Scene* scene = Scene::create();
        Sprite* picture = coveringSprite(texture);
        scene->addChild(picture);
        GridNode* grid = GridNode::create();
        if (pictureIsTheTarget) {
            grid->setTarget(picture);
        } else {
            Node* holder = Node::create();
            holder->addChild(coveringSprite(texture));
            grid->setTarget(holder);
        }
        scene->addChild(grid);
        harness.run(scene);
        grid->runAction(RepeatForever::create(Waves::create(5.0f, Size(30, 15), 2, 10)));
        Drawn drawn;
        for (int frame = 1; frame <= checkpoints.back(); ++frame) {
            harness.step();
            harness.render();
            drawn.framesWithGaps += blackBorderPixels(harness, kWidth, kHeight) > 0;
            if (std::find(checkpoints.begin(), checkpoints.end(), frame) != checkpoints.end()) {
                drawn.frames.push_back(framePixels(harness, kWidth, kHeight));
                drawn.pixels.push_back(harness.view().getRenderer().getStats().pixels);
            }
        }
        return drawn;
    };
    const Drawn covered = ripple(true);
    const Drawn reference = ripple(false);
    EXPECT_EQ(covered.framesWithGaps, 0);
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        EXPECT_TRUE(samePixels(covered.frames[i], reference.frames[i])) << "frame " << checkpoints[i];
        // The picture's own place (a whole frame of pixels) is left out.
        EXPECT_LE(covered.pixels[i], reference.pixels[i] - kWidth * kHeight) << "frame " << checkpoints[i];
    }
    texture->release();
}
