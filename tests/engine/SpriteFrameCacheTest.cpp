// Sprite-sheet frames: plain, rotated and trimmed frames draw the right atlas pixels.
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrame.h"

using namespace engine;
using media_test::ScratchResources;

namespace {

// Draws sprite-sheet frames and compares rendered pixels with an atlas computed in code. The
// colour functions define the picture, the fixture writes it as a PNG with a matching plist into
// scratch files, and the tests load both through the frame cache. The plain and the turned frame
// hold the same four-colour picture, so both must look alike on screen. Sprites are scaled 10
// times and sampled well inside each area, which keeps edge filtering out of the comparison. A
// test must step and then render before it reads pixels.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255),
    kMagenta(255, 0, 255, 255), kClear(0, 0, 0, 0), kBlack(0, 0, 0, 255);

// The 10 x 20 test picture: quadrants red (top left), green (top right), blue, yellow (bottom).
Color4B quadrant(int px, int pyFromTop) {
    const bool left = px < 5;
    const bool top = pyFromTop < 10;
    return top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
}

// Atlas 64 x 32: the picture plain at (2, 3), turned a quarter clockwise at (20, 4) (20 wide,
// 10 tall), and a trimmed 6 x 8 magenta block at (44, 4).
Color4B atlasAt(int x, int y) {
    // Bounds are half open: x 2 to 11 and y 3 to 22 make exactly 10 x 20 pixels, counted from the
    // top.
    if (x >= 2 && x < 12 && y >= 3 && y < 23)
        return quadrant(x - 2, y - 3);
    // The turn swaps the axes. Atlas pixel (39, 4) reads quadrant(0, 0), the red top-left corner,
    // and (20, 4) reads quadrant(0, 19), which is blue: the picture's left edge lies along the
    // top.
    if (x >= 20 && x < 40 && y >= 4 && y < 14)
        return quadrant(y - 4, 19 - (x - 20));
    if (x >= 44 && x < 50 && y >= 4 && y < 12)
        return kMagenta;
    // Transparent around the frames, so a wrong rectangle shows the background and not a
    // neighbour's colour.
    return kClear;
}

// The turned frame gives its upright size {10,20} although it covers 20 x 10 in the atlas. The
// trimmed offset follows from its rectangle: the block's centre (11, 7) lies 3 right of and 1
// below the source centre (8, 6), hence {3,-1}. The outside frame would reach (70, 40) in a 64 x
// 32 texture.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>plain.png</key><dict><key>frame</key><string>{{2,3},{10,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{10,20}}</string><key>sourceSize</key><string>{10,20}</string></dict>
<key>turned.png</key><dict><key>frame</key><string>{{20,4},{10,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{10,20}}</string><key>sourceSize</key><string>{10,20}</string></dict>
<key>trimmed.png</key><dict><key>frame</key><string>{{44,4},{6,8}}</string><key>offset</key><string>{3,-1}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{8,3},{6,8}}</string><key>sourceSize</key><string>{16,12}</string></dict>
<key>outside.png</key><dict><key>frame</key><string>{{60,30},{10,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{10,10}}</string><key>sourceSize</key><string>{10,10}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string>
<key>size</key><string>{64,32}</string></dict></dict></plist>)";

class SpriteFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const auto pixels = media_test::makePixels(64, 32, atlasAt);
        media_test::writePng(files.path("sheets/atlas.png"), pixels, 64, 32);
        media_test::writeText(files.path("sheets/atlas.plist"), kPlist);
        harness.run(scene);
    }

    // A frame sprite scaled 10 times with its bottom-left corner at `origin`.
    Sprite* place(const std::string& frame, const Vec2& origin) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(sprite, nullptr) << frame;
        // EXPECT_NE records the failure but carries on, so the null has to be stopped here before
        // it is used.
        if (!sprite)
            return nullptr;
        // A zero anchor makes the position the bottom-left corner, which the sample offsets are
        // measured from.
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(origin);
        sprite->setScale(10);
        scene->addChild(sprite);
        return sprite;
    }

    void expectQuadrants(const Vec2& origin, const char* what) {
        const struct {
            float x, y;
            Color4B color;
        } samples[] = {{25, 150, kRed}, {75, 150, kGreen}, {25, 50, kBlue}, {75, 50, kYellow}};
        for (const auto& s : samples) {
            const Color4B got = harness.pixelAt(int(origin.x + s.x), int(origin.y + s.y));
            EXPECT_TRUE(media_test::near(got, s.color))
                << what << " at (" << s.x << "," << s.y << ") got " << media_test::describe(got);
        }
    }

    engine::testing::HeadlessHarness harness;
    ScratchResources files{"frames"};
    // Members are initialised in declaration order, so the harness exists before this scene is
    // created.
    Scene* scene = Scene::create();
};

} // namespace

TEST_F(SpriteFrames, PlainRotatedAndTrimmedFramesDrawTheirAtlasPixels) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    {
        LogCapture log;
        // Only the plist is named, so the texture comes from its metadata: atlas.png, beside the
        // plist.
        cache.addSpriteFramesWithFile("sheets/atlas.plist");
        EXPECT_TRUE(log.contains("outside.png")) << "a frame past the texture edge is reported";
    }
    EXPECT_FALSE(cache.hasSpriteFrame("outside.png"));
    SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the upright size, and the rotated flag alone says that the axes are
    // swapped in the atlas.
    EXPECT_EQ(turned->getRect(), Rect(20, 4, 10, 20));

    place("plain.png", {100, 100});
    place("turned.png", {300, 100});
    // A progress timer draws part of a sprite, so it has to handle the turned frame too. At 100
    // percent the whole picture must appear.
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("turned.png"));
    ASSERT_NE(bar, nullptr);
    bar->setPercentage(100);
    bar->setAnchorPoint(Vec2());
    bar->setPosition(500, 100);
    bar->setScale(10);
    scene->addChild(bar);
    Sprite* trimmed = place("trimmed.png", {100, 500});
    ASSERT_NE(trimmed, nullptr);
    // The content size is that of the untrimmed source, not the 6 x 8 block.
    EXPECT_EQ(trimmed->getContentSize(), Size(16, 12));
    harness.step();
    harness.render();

    expectQuadrants({100, 100}, "plain");
    expectQuadrants({300, 100}, "rotated");
    expectQuadrants({500, 100}, "rotated, through a progress timer");
    // Trimmed: the 6 x 8 block sits at (8..14, 1..9) of its 16 x 12 content (offset 3 right, 1 down).
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 110, 500 + 50), kMagenta));
    // Divided by the scale this is (8.5, 1.5), just inside the block's bottom-left corner. The
    // three checks after it fall half a unit outside its left, bottom and right edges.
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 85, 500 + 15), kMagenta));
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 75, 500 + 50), kBlack)) << "left of the trimmed block";
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 110, 500 + 5), kBlack)) << "below the trimmed block";
    EXPECT_TRUE(media_test::near(harness.pixelAt(100 + 145, 500 + 50), kBlack))
        << "right of the trimmed block";
}

TEST_F(SpriteFrames, ChangingTheFrameKeepsTheSpritePlaced) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile("sheets/atlas.plist", "sheets/atlas.png");
    Sprite* sprite = place("plain.png", {100, 100});
    ASSERT_NE(sprite, nullptr);
    // The new frame holds the same picture, so the same samples at the same origin must still
    // match after the change.
    sprite->setSpriteFrame("turned.png");
    EXPECT_EQ(sprite->getParent(), scene);
    EXPECT_EQ(sprite->getScale(), 10);
    harness.step();
    harness.render();
    expectQuadrants({100, 100}, "plain, then rotated");
}

TEST_F(SpriteFrames, RemovalByFileAndBrokenPlistsLeaveNoFrames) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    Texture* atlas = TextureCache::instance().addImage("sheets/atlas.png");
    cache.addSpriteFramesWithFile("sheets/atlas.plist", atlas);
    EXPECT_TRUE(cache.hasSpriteFrame("plain.png"));
    cache.removeSpriteFramesFromFile("sheets/atlas.plist");
    EXPECT_FALSE(cache.hasSpriteFrame("plain.png"));
    {
        // A lookup that fails returns null and also names the missing frame in the log.
        LogCapture log;
        EXPECT_EQ(cache.getSpriteFrameByName("plain.png"), nullptr);
        EXPECT_TRUE(log.contains("plain.png"));
    }

    // The cut falls after the complete plain.png entry and inside turned.png. The frame must still
    // be absent afterwards, so a broken file is refused as a whole, not read up to the fault.
    media_test::writeText(files.path("sheets/broken.plist"), std::string(kPlist).substr(0, 400));
    LogCapture log;
    cache.addSpriteFramesWithFile("sheets/broken.plist", atlas);
    cache.addSpriteFramesWithFile("sheets/missing.plist", atlas);
    EXPECT_FALSE(cache.hasSpriteFrame("plain.png"));
    EXPECT_TRUE(log.contains("sheets/broken.plist"));
    EXPECT_TRUE(log.contains("sheets/missing.plist"));
}
