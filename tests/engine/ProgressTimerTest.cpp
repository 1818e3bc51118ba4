// Bar-mode progress timers show the part of their picture their percentage calls for.
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// A 100 x 20 bar, darker to the right so a pixel also tells which part of the picture it shows.
Sprite* barSprite() {
    // Green runs from 250 down to 52, so it stays within a byte and names the column. Red is 255
    // throughout, which tells the bar from the black background.
    const auto pixels = media_test::makePixels(
        100, 20, [](int x, int) { return Color4B(255, static_cast<uint8_t>(250 - 2 * x), 0, 255); });
    return Sprite::createWithTexture(Texture::createWithRGBA(pixels.data(), 100, 20));
}

} // namespace

TEST(ProgressTimer, BarFillsFromItsMidpointByPercentage) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    ProgressTimer* timer = ProgressTimer::create(barSprite());
    ASSERT_NE(timer, nullptr);
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setPosition(100, 400);
    timer->setScale(4); // 400 x 80 on screen
    scene->addChild(timer);
    harness.step();

    struct Case {
        float percentage;
        int filledUpToX; // picture x that is the last one shown
    };
    // 50% of 100 columns shows 0 to 49, and -1 means that none shows. Values out of range draw as
    // 0% or 100%, but getPercentage still returns them as they were set.
    const Case cases[] = {{0, -1}, {50, 49}, {100, 99}, {-20, -1}, {130, 99}};
    for (const Case& c : cases) {
        timer->setPercentage(c.percentage);
        EXPECT_EQ(timer->getPercentage(), c.percentage);
        // No step comes between the change and the drawing, so a new percentage has to take effect
        // at once.
        harness.render();
        for (int x : {2, 30, 47, 52, 70, 97}) {
            // Each picture column is 4 points wide, and the 2 added lands in its middle: column 47
            // is read at x = 290. Height 440 is the middle of the bar.
            const Color4B got = harness.pixelAt(100 + x * 4 + 2, 440);
            if (x <= c.filledUpToX) {
                EXPECT_EQ(got.r, 255) << c.percentage << "% at picture x " << x;
                // Green shows that the picture is cropped, not squeezed. At 50%, column 47 must
                // read 156; the whole picture squeezed into half the width would show about 62
                // there.
                EXPECT_NEAR(got.g, 250 - 2 * x, 3) << c.percentage << "% at picture x " << x;
            } else {
                EXPECT_EQ(got.r, 0) << c.percentage << "% at picture x " << x << " got "
                                    << media_test::describe(got);
            }
        }
    }
}

TEST(ProgressTimer, MidpointAtTheRightFillsFromTheRight) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    ProgressTimer* timer = ProgressTimer::create(barSprite());
    ASSERT_NE(timer, nullptr);
    // The midpoint is the end that stays put, so 25% leaves columns 75 to 99: column 50 is empty
    // and column 90 filled.
    timer->setMidpoint(Vec2(1, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(25);
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setPosition(100, 400);
    timer->setScale(4);
    scene->addChild(timer);
    harness.step();
    harness.render();
    EXPECT_EQ(harness.pixelAt(100 + 50 * 4, 440).r, 0);
    EXPECT_EQ(harness.pixelAt(100 + 90 * 4, 440).r, 255);
    // The rectangle is in picture points, so the scale of 4 does not enter into it.
    EXPECT_EQ(timer->shownRect(), Rect(75, 0, 25, 20));
}
