// One headless frame with a text label (Latin and Chinese), a nine-slice panel, a progress bar and a
// rippling grid, saved as build/media-showcase.png for people to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "MediaTestSupport.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Waves.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrame.h"

using namespace engine;

namespace {

// A 40 x 40 rounded panel picture: light rim, dark inside.
Texture* panelPicture() {
    const auto pixels = media_test::makePixels(40, 40, [](int x, int y) {
        // The distance to the nearest side, 0 on the border, decides between rim and inside. dx
        // and dy are non-zero only within 6 pixels of a side, so together they measure from the
        // centre of a corner's circle.
        const int edge = std::min(std::min(x, 39 - x), std::min(y, 39 - y));
        const int dx = std::max(0, 6 - std::min(x, 39 - x));
        const int dy = std::max(0, 6 - std::min(y, 39 - y));
        // Outside the radius of 6 the corner is cut away: pixel (0, 0) gives 36 + 36 = 72 and is
        // clear, while (2, 2) gives 16 + 16 = 32 and stays.
        if (dx * dx + dy * dy > 36)
            return Color4B(0, 0, 0, 0);
        return edge < 4 ? Color4B(250, 220, 120, 255) : Color4B(60, 40, 110, 235);
    });
    return Texture::createWithRGBA(pixels.data(), 40, 40);
}

// Stripes for the grid to ripple.
Texture* stripes() {
    const auto pixels = media_test::makePixels(720, 400, [](int x, int y) {
        // Integer division sorts the pixels into 40-pixel cells whose colour alternates both ways:
        // (0, 0) and (40, 40) are blue, (40, 0) is pale.
        const bool band = ((x / 40) + (y / 40)) % 2 == 0;
        return band ? Color4B(40, 160, 220, 255) : Color4B(240, 240, 250, 255);
    });
    return Texture::createWithRGBA(pixels.data(), 720, 400);
}

Sprite* barPicture() {
    const auto pixels = media_test::makePixels(500, 40, [](int x, int y) {
        // Green climbs from 140 in the top row to 240 in row 20, then falls to 145 in the last,
        // which gives the bar a bright middle. Red climbs from 80 to 179 along its length.
        const int shade = 140 + (y < 20 ? y * 5 : (40 - y) * 5);
        return Color4B(static_cast<uint8_t>(80 + x / 5), static_cast<uint8_t>(std::min(255, shade)), 60, 255);
    });
    return Sprite::createWithTexture(Texture::createWithRGBA(pixels.data(), 500, 40));
}

} // namespace

TEST(MediaShowcase, LabelPanelBarAndRipplingGridInOneFrame) {
    // Declared before the harness, so it is destroyed after it and the font folder stays the
    // resource root for the harness's whole life.
    media_test::BuiltResources fonts;
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(25, 30, 45, 255)));

    Sprite* pool = Sprite::createWithTexture(stripes());
    // With the anchor at the corner the picture covers y from 80 to 480, clear of the bar and the
    // panel above.
    pool->setAnchorPoint(Vec2());
    pool->setPosition(0, 80);
    GridNode* ripple = GridNode::create();
    ripple->setTarget(pool);
    ripple->runAction(RepeatForever::create(Waves::create(5.0f, Size(30, 15), 2, 40)));
    scene->addChild(ripple);

    // The centre rectangle leaves caps of 12 pixels on each side (12 + 16 + 12 = 40). They hold
    // the whole rounded corner and the rim, so only flat colour is stretched.
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrame(
        SpriteFrame::create(panelPicture(), Rect(0, 0, 40, 40)), Rect(12, 12, 16, 16));
    ASSERT_NE(panel, nullptr);
    panel->setPreferredSize(Size(640, 360));
    panel->setPosition(360, 900);
    scene->addChild(panel);

    TextLabel* title = TextLabel::create("Popcomb 开始游戏 Loading...", "Helvetica", 44);
    ASSERT_NE(title, nullptr);
    title->setPosition(360, 1000);
    scene->addChild(title);
    TextLabel* body = TextLabel::create("需要扩展 — a wrapped, left-aligned paragraph of text in a box.",
                                        "Helvetica", 30, Size(560, 0), TextHAlignment::Left);
    ASSERT_NE(body, nullptr);
    body->setColor(Color3B(255, 230, 160));
    body->setPosition(360, 880);
    scene->addChild(body);

    // The track lies exactly under the bar, from x = 110 to 610 and y = 580 to 620, and shows
    // wherever the bar is not filled.
    ColorLayer* track = ColorLayer::create(Color4B(80, 80, 90, 255), 500, 40);
    track->setPosition(110, 580);
    scene->addChild(track);
    ProgressTimer* bar = ProgressTimer::create(barPicture());
    ASSERT_NE(bar, nullptr);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(360, 600);
    scene->addChild(bar);

    harness.run(scene);
    harness.step(50);
    harness.render();
    const auto file = std::filesystem::path(POPCOMB_TEST_BINARY_DIR) / "media-showcase.png";
    // This has to stop the test on failure, since file_size throws when the file does not exist.
    ASSERT_TRUE(harness.saveScreenshot(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    // The panel starts at x = 40, so this point is 20 in, past the cap, and still left of the text
    // box that starts at 80. The wide tolerance allows for the panel's alpha of 235.
    EXPECT_TRUE(media_test::near(harness.pixelAt(60, 900), Color4B(60, 40, 110, 255), 30)) << "panel inside";
    // 60% of 500 points fills the bar up to x = 410, so 200 is filled and 550 is not. The track's
    // green is only 80, so it cannot pass for the bar.
    EXPECT_GT(harness.pixelAt(200, 600).g, 140) << "bar filled part";
    EXPECT_TRUE(media_test::near(harness.pixelAt(550, 600), Color4B(80, 80, 90, 255))) << "bar empty part";
}
