// Sprites made from named frames and files, and frame changes that keep the node as it is.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// Checks how sprites take their texture, rectangle and size from frames, without looking at
// pixels. This helper makes a plain 40 x 10 texture that the tests cut into frames at different x
// positions. One test goes through the frame cache by name and also covers failed lookups, while
// the other swaps frames directly on a sprite in a scene.
Texture* strip() {
    std::vector<uint8_t> pixels(40 * 10 * 4, 255);
    return Texture::createWithRGBA(pixels.data(), 40, 10);
}

}  // namespace

TEST(SpriteFromFrames, NamedFramesMakeSpritesAndMissingOnesGiveNullAndALogLine) {
    engine::testing::HeadlessHarness h;
    Texture* texture = strip();
    // The rectangle starts at x 10 and is narrower than the texture, so a sprite that ignored the
    // frame would fail the checks below.
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(texture, {10, 0, 10, 10}), "engine-test-b.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("engine-test-b.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_EQ(sprite->getTextureRect(), Rect(10, 0, 10, 10));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));

    EXPECT_EQ(Sprite::createWithSpriteFrameName("engine-test-missing.png"), nullptr);
    EXPECT_TRUE(h.logContains("engine-test-missing.png"));
    EXPECT_EQ(Sprite::create("engine-test-no-such-file.png"), nullptr);
    EXPECT_TRUE(h.logContains("engine-test-no-such-file.png"));
    // The cache is shared through instance(), so the test takes its own entry out again.
    SpriteFrameCache::instance().removeSpriteFrameByName("engine-test-b.png");
}

TEST(SpriteFromFrames, ChangingTheFrameKeepsPlaceScaleRotationAndParent) {
    engine::testing::HeadlessHarness h;
    Texture* texture = strip();
    SpriteFrame* first = SpriteFrame::create(texture, {0, 0, 10, 10});
    // The rectangle is 20 x 10, but the last pair gives a size of 24 x 12, and that is what the
    // sprite's content size must become.
    SpriteFrame* second = SpriteFrame::create(texture, {20, 0, 20, 10}, false, {1, 2}, {24, 12});
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrame(first);
    scene->addChild(sprite);
    sprite->setPosition(100, 200);
    sprite->setScale(1.5f);
    sprite->setRotation(30.0f);
    sprite->setSpriteFrame(second);
    // The content size changes from 10 x 10 to 24 x 12, yet the position stays the same.
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30.0f);
    EXPECT_EQ(sprite->getParent(), scene);
    EXPECT_EQ(sprite->getContentSize(), Size(24, 12));
    EXPECT_TRUE(sprite->isFrameDisplayed(second));
    EXPECT_FALSE(sprite->isFrameDisplayed(first));
    // Compared by content, so getSpriteFrame() need not return the very object that was set.
    EXPECT_TRUE(sprite->getSpriteFrame()->describesSameAs(*second));
}
