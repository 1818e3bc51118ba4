// Nine-slice sprites stretch their centre and keep their caps.
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrame.h"

using namespace engine;

namespace {

const Color4B kCap(255, 0, 0, 255), kEdge(0, 255, 0, 255), kCentre(0, 0, 255, 255);

// 30 x 30: red 10 x 10 corners, green edges, blue centre.
SpriteFrame* framedPicture() {
    const auto pixels = media_test::makePixels(30, 30, [](int x, int y) {
        // Being in the middle third on both axes makes the centre, on one axis an edge, on neither
        // a corner. Each colour therefore names the slice a sample came from.
        const bool midX = x >= 10 && x < 20;
        const bool midY = y >= 10 && y < 20;
        return midX && midY ? kCentre : (midX || midY) ? kEdge : kCap;
    });
    Texture* texture = Texture::createWithRGBA(pixels.data(), 30, 30);
    return SpriteFrame::create(texture, Rect(0, 0, 30, 30));
}

} // namespace

TEST(NineSliceSprite, CornersKeepTheirSizeWhileTheCentreStretches) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    // The centre rectangle matches the blue square, so the slices meet exactly where the colours
    // do.
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrame(framedPicture(), Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getOriginalSize(), Size(30, 30));
    // With 10-point caps kept, the centre grows to 280 x 70. Plain scaling would put blue only
    // between x = 100 and 200, so the samples at x = 20 and 280 tell the two apart.
    panel->setPreferredSize(Size(300, 90));
    panel->setAnchorPoint(Vec2());
    panel->setPosition(100, 300);
    scene->addChild(panel);
    harness.step();
    harness.render();

    const struct {
        int x, y;
        Color4B color;
    } samples[] = {
        {5, 5, kCap},       {295, 85, kCap},   {5, 45, kEdge},     {150, 5, kEdge},
        {150, 45, kCentre}, {20, 45, kCentre}, {280, 45, kCentre}, {150, 95, Color4B::BLACK},
    };
    for (const auto& s : samples) {
        // The zero anchor makes the sample points offsets from the panel's lower left corner. The
        // one at y = 95 is just above its 90-point height and must show the background.
        const Color4B got = harness.pixelAt(100 + s.x, 300 + s.y);
        EXPECT_TRUE(media_test::near(got, s.color))
            << "at (" << s.x << "," << s.y << ") got " << media_test::describe(got);
    }
}

TEST(NineSliceSprite, AnEmptyCentreRowScalesTheCapsOfThatAxis) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    // The bar insets of the game's stretched bars: a one-point centre column, no centre row.
    NineSliceSprite* bar = NineSliceSprite::createWithSpriteFrame(framedPicture(), Rect(15, 0, 1, 0));
    ASSERT_NE(bar, nullptr);
    // Across, the caps keep their 15 and 14 points and the single column takes the other 271.
    // Upwards there is no centre to stretch, so the 30 rows are doubled to 60, and height 30 shows
    // picture row 15.
    bar->setContentSize(Size(300, 60));
    bar->setAnchorPoint(Vec2());
    bar->setPosition(100, 300);
    scene->addChild(bar);
    harness.step();
    harness.render();
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 5, 300 + 5), kCap));    // left cap, bottom row doubled
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 5, 300 + 30), kEdge));  // its middle
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 295, 300 + 55), kCap)); // right cap, top
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 150, 300 + 30), kCentre)); // the stretched column
}
