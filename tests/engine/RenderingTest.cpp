// Drawing checked by pixels of headless frames: sprites, tints, blending, design-resolution policies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Event.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BandMirror.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// w x h pixels; the left half `left`, the right half `right`.
Texture* twoColourTexture(int w, int h, Color4B left, Color4B right) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer halving gives the middle column of an odd width to the right half.
            const Color4B& c = x < w / 2 ? left : right;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return Texture::createWithRGBA(pixels.data(), w, h);
}

// Each call makes a new texture, even though the pixels are the same. The batching test relies on
// that to get a second texture that looks like the first.
Texture* whiteTexture() {
    return twoColourTexture(10, 10, Color4B::WHITE, Color4B::WHITE);
}

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
// This is also what a point shows when nothing has been drawn there, so the tests use it to check
// where a shape ends.
const Color4B kBlack{0, 0, 0, 255};

// Alpha is not compared. The checks do not stop the test, so one run reports every wrong point
// with its position.
void expectColour(engine::testing::HeadlessHarness& h, int x, int y, Color4B expected, int tolerance = 2) {
    const Color4B got = h.pixelAt(x, y);
    EXPECT_NEAR(got.r, expected.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, tolerance) << "at " << x << "," << y;
}

} // namespace

TEST(Rendering, AnchoredRotatedScaledAndTintedSpritesLandWhereExpected) {
    engine::testing::HeadlessHarness h;
    Scene* scene = Scene::create();
    Texture* halves = twoColourTexture(20, 10, kRed, kBlue);

    Sprite* plain = Sprite::createWithTexture(halves);
    plain->setAnchorPoint({0, 0});
    plain->setPosition(200, 1000);
    scene->addChild(plain);

    // 80 x 40 after scaling, turned a quarter clockwise: the red (left) half ends up on top.
    Sprite* turned = Sprite::createWithTexture(halves);
    turned->setScale(4.0f);
    turned->setRotation(90.0f);
    turned->setPosition(360, 640);
    scene->addChild(turned);

    Sprite* green = Sprite::createWithTexture(whiteTexture());
    // The tint multiplies the texture's colour, so a white picture takes on exactly the colour set
    // here.
    green->setColor({0, 255, 0});
    green->setScale(2.0f);
    green->setPosition(100, 100);
    scene->addChild(green);

    Sprite* faded = Sprite::createWithTexture(whiteTexture());
    faded->setColor(Color3B::RED);
    faded->setOpacity(128);
    faded->setPosition(600, 100);
    scene->addChild(faded);

    Sprite* base = Sprite::createWithTexture(whiteTexture());
    base->setColor(Color3B::RED);
    base->setPosition(600, 300);
    scene->addChild(base);
    Sprite* glow = Sprite::createWithTexture(whiteTexture());
    glow->setColor(Color3B::GREEN);
    // Added to the red sprite below, the green gives yellow. Normal blending would hide the red
    // and leave plain green.
    glow->setBlendMode(BlendMode::Additive);
    glow->setPosition(600, 300);
    scene->addChild(glow);

    Sprite* flipped = Sprite::createWithTexture(halves);
    flipped->setFlippedX(true);
    flipped->setAnchorPoint({0, 0});
    flipped->setPosition(200, 900);
    scene->addChild(flipped);

    h.run(scene);
    h.step();
    h.render();

    // Anchored at its lower left corner, the sprite runs from x = 200 to 220 with the colours
    // meeting at 210. Its flipped copy at y = 900 covers the same x range with the halves swapped.
    expectColour(h, 205, 1005, kRed);
    expectColour(h, 215, 1005, kBlue);
    expectColour(h, 221, 1005, kBlack);
    expectColour(h, 205, 905, kBlue);
    expectColour(h, 215, 905, kRed);

    // Turned, the sprite covers x from 340 to 380 and y from 600 to 680. Unturned it would cover x
    // from 320 to 400, so the black at 335 shows that the shape turned and not just its colours.
    expectColour(h, 345, 670, kRed);
    expectColour(h, 375, 610, kBlue);
    expectColour(h, 335, 640, kBlack);
    expectColour(h, 360, 685, kBlack);

    // Doubled to 20 x 20 around its centre, the sprite ends at 110: 108 is inside and 112 outside.
    expectColour(h, 100, 100, {0, 255, 0, 255});
    expectColour(h, 108, 108, {0, 255, 0, 255});
    expectColour(h, 112, 100, kBlack);
    // Half-opaque red over black leaves 255 * 128 / 255 = 128.
    expectColour(h, 600, 100, {128, 0, 0, 255}, 3);
    expectColour(h, 600, 300, {255, 255, 0, 255});
}

TEST(Rendering, ChildrenBehindAndInFrontOfTheirParentAndOpacityCascade) {
    engine::testing::HeadlessHarness h;
    Scene* scene = Scene::create();
    ColorLayer* panel = ColorLayer::create(kBlue, 100, 100);
    panel->setPosition(100, 100);
    scene->addChild(panel);
    ColorLayer* behind = ColorLayer::create(kRed, 200, 50);
    // A negative order puts the child behind its own parent, not just behind its siblings. It
    // starts at the panel's corner and covers x from 100 to 300, twice the panel's width.
    panel->addChild(behind, -1);
    ColorLayer* front = ColorLayer::create({0, 255, 0, 255}, 50, 200);
    panel->addChild(front, 1);

    ColorLayer* ghost = ColorLayer::create(kRed, 50, 50);
    ghost->setPosition(400, 400);
    ghost->setOpacity(0);
    scene->addChild(ghost);
    ColorLayer* seen = ColorLayer::create(kBlue, 20, 20);
    ghost->addChild(seen); // no cascade: stays opaque
    ColorLayer* gone = ColorLayer::create(kBlue, 20, 20);
    gone->setPosition(600, 400);
    gone->setCascadeOpacityEnabled(true);
    gone->setOpacity(0);
    scene->addChild(gone);

    h.run(scene);
    h.step();
    h.render();
    expectColour(h, 180, 120, kBlue);            // the panel covers the child behind it
    expectColour(h, 250, 120, kRed);             // where the panel ends, the child shows
    expectColour(h, 120, 180, {0, 255, 0, 255}); // the child in front covers the panel
    // The child covers only 400 to 420 of its invisible parent's 400 to 450, so this point shows
    // the child and the next one the background.
    expectColour(h, 410, 410, kBlue);
    expectColour(h, 440, 440, kBlack);
    expectColour(h, 610, 410, kBlack);
}

TEST(Rendering, SpritesOfOneTextureDrawInOneGeometryCall) {
    engine::testing::HeadlessHarness h;
    Scene* scene = Scene::create();
    Texture* texture = whiteTexture();
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(float(10 * i), 500);
        scene->addChild(s);
    }
    // The pixels match the other sprites', but it is a different texture object, so it cannot join
    // their call. Left at the origin, it is still partly in view and counts as a quad.
    Sprite* other = Sprite::createWithTexture(whiteTexture());
    scene->addChild(other);
    Sprite* again = Sprite::createWithTexture(texture);
    // The texture is that of the first fifty, but a change of blend mode needs a call of its own.
    again->setBlendMode(BlendMode::Additive);
    scene->addChild(again);
    h.run(scene);
    h.step();
    h.render();
    const Renderer::Stats& stats = h.view().getRenderer().getStats();
    EXPECT_EQ(stats.quads, 52);
    // One call for the fifty, one for the second texture and one for the additive sprite.
    EXPECT_EQ(stats.geometryCalls, 3);
}

// Sprites of two textures taking turns (a board of plain and special bubbles) share two geometry
// calls when they lie apart; where one covers another the drawing order stays as appended.
TEST(Rendering, AlternatingTexturesMergeWhereNothingOverlapsAndKeepTheirOrderWhereItDoes) {
    struct Case {
        const char* name;
        float spacing; // between sprite centres; the sprites are 10 points wide
        int geometryCalls;
    };
    // Six sprites alternate between two textures. Sharing just an edge, at spacing 10, does not
    // count as overlapping, so the reds still merge into one call and the blues into another. At
    // spacing 5 each sprite covers half of the one before, and merging would change which is on
    // top.
    for (const Case c : {Case{"apart", 20.0f, 2}, Case{"touching", 10.0f, 2}, Case{"overlapping", 5.0f, 6}}) {
        engine::testing::HeadlessHarness h;
        Scene* scene = Scene::create();
        Texture* red = twoColourTexture(10, 10, kRed, kRed);
        Texture* blue = twoColourTexture(10, 10, kBlue, kBlue);
        for (int i = 0; i < 6; ++i) {
            Sprite* s = Sprite::createWithTexture(i % 2 == 0 ? red : blue);
            s->setAnchorPoint({0, 0});
            s->setPosition(100.0f + c.spacing * float(i), 300.0f);
            scene->addChild(s);
        }
        h.run(scene);
        h.step();
        h.render();
        EXPECT_EQ(h.view().getRenderer().getStats().geometryCalls, c.geometryCalls) << c.name;
        // Even at spacing 5 a sprite's first 5 points are clear of the next one, so a sample 1
        // point in belongs to sprite i and lies above sprite i - 1.
        for (int i = 0; i < 6; ++i) {
            // The left edge of each sprite shows it, whatever came before (the later one is on top).
            expectColour(h, int(100.0f + c.spacing * float(i)) + 1, 305, i % 2 == 0 ? kRed : kBlue);
        }
    }
}

TEST(Rendering, QuadsWhollyOutsideTheFrameAreLeftOut) {
    engine::testing::HeadlessHarness h(360, 640);
    Scene* scene = Scene::create();
    Texture* texture = whiteTexture();
    // Positions are in design points although the frame is only 360 x 640. The sprites reach 5
    // points around their centres, so the first four lie wholly past the left, right, bottom and
    // top edges of the 720 x 1280 area.
    for (const Vec2 at : {Vec2{-30, 600}, Vec2{800, 600}, Vec2{300, -40}, Vec2{300, 1400}, Vec2{300, 600}}) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(at);
        scene->addChild(s);
    }
    h.run(scene);
    h.step();
    h.render();
    const Renderer::Stats& stats = h.view().getRenderer().getStats();
    EXPECT_EQ(stats.quads, 1);
    // Culled quads are counted apart from drawn ones: 1 + 4 make up the five sprites.
    EXPECT_EQ(stats.culledQuads, 4);
    expectColour(h, 300, 600, Color4B::WHITE);
}

TEST(Rendering, RotatedAndTrimmedFramesShowTheirPicture) {
    engine::testing::HeadlessHarness h;
    // A 20 x 10 picture (red left half, blue right half) stored a quarter turn clockwise: a
    // 10 x 20 region whose top half is red, as the picture's left edge runs along the region's top.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            const Color4B& c = y < 10 ? kRed : kBlue;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Texture* atlas = Texture::createWithRGBA(pixels.data(), 10, 20);
    Scene* scene = Scene::create();
    // The rectangle gives the picture's upright size, 20 x 10, although its region in the atlas is
    // 10 x 20. The last two arguments are the offset of the trimmed picture's centre and the size
    // before trimming.
    Sprite* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, {0, 0, 20, 10}, true, {5, 0}, {30, 10}));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    h.run(scene);
    h.step();
    h.render();
    EXPECT_EQ(sprite->getContentSize(), Size(30, 10));
    // Trimmed 20 wide inside 30, moved right by 5: x from 110 to 130.
    expectColour(h, 108, 105, kBlack);
    // The margin is (30 - 20) / 2 = 5, and the offset adds 5 more, so the picture starts 10 points
    // in and its colours meet at x = 120.
    expectColour(h, 112, 105, kRed);
    expectColour(h, 128, 105, kBlue);
}

namespace {

const Color4B kGreen{0, 255, 0, 255};
const Color4B kWhite{255, 255, 255, 255};

// A 40 x 80 picture in four quarters (red, green over blue, white), stored three times in a wide
// atlas: plainly at the left edge, plainly far to the right, and a quarter turn clockwise far to the
// right, where large texture coordinates meet a frame-filling quad.
constexpr int kAtlasWide = 4096, kAtlasHigh = 80, kPictureWide = 40, kPictureHigh = 80, kTurnedX = 3900,
              kFarPlainX = 3800;

Color4B quarterColour(int px, int py) {
    const bool right = px >= kPictureWide / 2;
    // Rows count from the top of the picture: (10, 10) is red, (30, 10) green, (10, 70) blue and
    // (30, 70) white.
    if (py < kPictureHigh / 2) {
        return right ? kGreen : kRed;
    }
    return right ? kWhite : kBlue;
}

Texture* plainAndTurnedAtlas() {
    std::vector<uint8_t> pixels(size_t(kAtlasWide) * kAtlasHigh * 4, 0);
    auto put = [&](int x, int y, const Color4B& c) {
        uint8_t* p = &pixels[(size_t(y) * kAtlasWide + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int py = 0; py < kPictureHigh; ++py) {
        for (int px = 0; px < kPictureWide; ++px) {
            put(px, py, quarterColour(px, py));
            put(kFarPlainX + px, py, quarterColour(px, py));
            // Turned clockwise: the picture's left edge runs along the region's top.
            put(kTurnedX + kPictureHigh - 1 - py, px, quarterColour(px, py));
        }
    }
    return Texture::createWithRGBA(pixels.data(), kAtlasWide, kAtlasHigh);
}

} // namespace

TEST(Rendering, ATurnedFrameFillingTheFrameLandsWhereItsPlainCopyDoes) {
    engine::testing::HeadlessHarness h;
    Texture* atlas = plainAndTurnedAtlas();
    // Both scenes use the atlas, so the test holds its own reference until the second has been
    // drawn, whatever the first scene's frames release.
    atlas->retain();
    // The values come close to the frame's borders and to the middle, where the quarters meet, but
    // avoid the middle itself, where filtering could mix two colours.
    const float fractions[] = {0.01f, 0.2f, 0.45f, 0.55f, 0.8f, 0.99f};
    auto drawAndSample = [&](SpriteFrame* frame) {
        SCOPED_TRACE(frame->isRotated() ? "turned" : "plain");
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setAnchorPoint({0, 0});
        // The scale is 18 across and 16 up, which makes the 40 x 80 picture cover the 720 x 1280
        // area exactly.
        sprite->setScale(720.0f / kPictureWide, 1280.0f / kPictureHigh);
        scene->addChild(sprite);
        h.run(scene);
        h.step();
        h.render();
        std::vector<Color4B> samples;
        for (float fx : fractions) {
            for (float fy : fractions) {
                const int x = int(fx * 720), y = int(fy * 1280);
                // Points count upwards and picture rows downwards, hence 1 - fy. For fx = 0.2 and
                // fy = 0.8 that is column 8 near row 16, in the red quarter.
                const Color4B expected =
                    quarterColour(int(fx * kPictureWide), int((1.0f - fy) * kPictureHigh));
                expectColour(h, x, y, expected, 2);
                samples.push_back(h.pixelAt(x, y));
            }
        }
        return samples;
    };
    const Size picture(kPictureWide, kPictureHigh);
    const std::vector<Color4B> plain = drawAndSample(
        SpriteFrame::create(atlas, {0, 0, picture.width, picture.height}, false, {0, 0}, picture));
    const std::vector<Color4B> turned = drawAndSample(SpriteFrame::create(
        atlas, {float(kTurnedX), 0, picture.width, picture.height}, true, {0, 0}, picture));
    // Each sample has already passed with a tolerance of 2. Here the two copies must agree
    // exactly, which shows up even a slight shift in the turned texture coordinates.
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(turned[i], plain[i]) << "sample " << i;
    }
    atlas->release();
}

// Mirrored, or turned off the pixel grid by a hair, a frame-filling quad is no longer a blit for the
// software renderer but two triangles, whose filler overflowed on texel coordinates this far into
// the atlas (a wrong picture, or a crash).
TEST(Rendering, FrameFillingQuadsFilledAsTrianglesShowTheirPictureFarIntoABigTexture) {
    engine::testing::HeadlessHarness h;
    Texture* atlas = plainAndTurnedAtlas();
    atlas->retain();
    const Size picture(kPictureWide, kPictureHigh);
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "off the grid");
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(
            atlas, {float(kFarPlainX), 0, picture.width, picture.height}, false, {0, 0}, picture));
        sprite->setAnchorPoint({0, 0});
        // Mirrored by its transform, as a band's copy is: its corners change sides.
        sprite->setScale((mirrored ? -720.0f : 720.0f) / kPictureWide, 1280.0f / kPictureHigh);
        sprite->setPosition(mirrored ? 720.0f : 0.0f, 0.0f);
        sprite->setRotation(mirrored ? 0.0f : 0.01f);
        scene->addChild(sprite);
        h.run(scene);
        h.step();
        h.render();
        for (float fx : {0.1f, 0.3f, 0.7f, 0.9f}) {
            for (float fy : {0.1f, 0.3f, 0.7f, 0.9f}) {
                const float px = mirrored ? 1.0f - fx : fx;
                expectColour(h, int(fx * 720), int(fy * 1280),
                             quarterColour(int(px * kPictureWide), int((1.0f - fy) * kPictureHigh)), 2);
            }
        }
    }
    atlas->release();
}

TEST(Rendering, RenderTargetsCaptureWhatIsDrawnIntoThem) {
    class Capture : public Node {
    public:
        Texture* target = nullptr;
        void draw(Renderer& r, const AffineTransform&, uint8_t) override {
            // The 100 x 100 points given here are mapped onto the target's 50 x 50 pixels, so what
            // follows is drawn at half scale.
            r.pushRenderTarget(target, {0, 0, 100, 100});
            r.drawSolidRect({0, 50, 100, 50}, AffineTransform::identity(), {255, 0, 0, 255});
            // The pop has to come before the quad, which samples the target and must be drawn into
            // the frame, not into the target itself.
            r.popRenderTarget();
            const Vec2 corners[4] = {{300, 300}, {400, 300}, {300, 400}, {400, 400}};
            // The corners go lower left, lower right, upper left, upper right. Texture rows count
            // from the top, so the lower corners take v = 1 and the capture appears upright.
            const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            r.drawQuad(target, corners, uvs, Color4B::WHITE);
        }
    };
    engine::testing::HeadlessHarness h;
    Scene* scene = Scene::create();
    auto* capture = new Capture();
    capture->autorelease();
    capture->target = Texture::createRenderTarget(50, 50);
    // The node keeps just a plain pointer, so this reference keeps the autoreleased texture alive
    // through the frames until the release at the end.
    capture->target->retain();
    scene->addChild(capture);
    h.run(scene);
    h.step();
    h.render();
    // The red was drawn into the upper half of the target, which lands at y from 350 to 400. The
    // lower half was left undrawn.
    expectColour(h, 350, 380, kRed);
    expectColour(h, 350, 320, kBlack);
    capture->target->release();
}

TEST(Rendering, ClipRectanglesNestAndEndWithTheirPop) {
    class Clipped : public Node {
    public:
        void draw(Renderer& r, const AffineTransform&, uint8_t) override {
            r.pushClipRect({100, 100, 200, 200});
            r.pushClipRect({150, 0, 500, 500}); // intersected: 150..300 x 100..300
            // The rectangle is larger than both clips, so the edges seen in the frame are the
            // clips' own.
            r.drawSolidRect({0, 0, 720, 640}, AffineTransform::identity(), {255, 0, 0, 255});
            r.popClipRect();
            r.popClipRect();
            // This lies above both clips and shows only if each push has been undone by its pop.
            r.drawSolidRect({0, 700, 50, 50}, AffineTransform::identity(), {0, 0, 255, 255});
        }
    };
    engine::testing::HeadlessHarness h(360, 640); // half scale: clips map to frame pixels too
    Scene* scene = Scene::create();
    auto* clipped = new Clipped();
    clipped->autorelease();
    scene->addChild(clipped);
    h.run(scene);
    h.step();
    h.render();
    expectColour(h, 200, 200, kRed);
    // Each of the three black points is inside one clip and outside the other: x = 120 misses the
    // second, y = 320 and x = 310 miss the first. A renderer that used just one of them would
    // colour at least one point.
    expectColour(h, 120, 200, kBlack);
    expectColour(h, 200, 320, kBlack);
    expectColour(h, 310, 200, kBlack);
    expectColour(h, 20, 720, kBlue);
}

namespace {

// Frame pixels, policies and where a touch lands.
class Letterbox : public ::testing::Test {
protected:
    Vec2 touchAt(engine::testing::HeadlessHarness& h, Vec2 framePixel) {
        // This value is kept if no touch reaches the listener, and it matches none of the
        // positions expected below.
        Vec2 where{-1, -1};
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&where](Touch* t, Event*) {
            where = t->getLocation();
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        h.touchDownAtFramePixel(framePixel);
        h.touchUpAtFramePixel(framePixel);
        // The callback holds a reference to the local variable, so the listener must be gone from
        // the dispatcher before this returns.
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        return where;
    }
    void runWhiteScene(engine::testing::HeadlessHarness& h) {
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4B::WHITE));
        h.run(scene);
        h.step();
        h.render();
    }
};

} // namespace

TEST_F(Letterbox, ShowAllLetterboxesAWideFrame) {
    engine::testing::HeadlessHarness h(1536, 2048, ResolutionPolicy::ShowAll);
    runWhiteScene(h);
    // Scale 1.6: the design area is 1152 x 2048, centred with 192-pixel bars.
    EXPECT_EQ(h.framePixelAt(100, 1000), kBlack);
    EXPECT_EQ(h.framePixelAt(1436, 1000), kBlack);
    // The area runs from x = 192 to 1344, so 195 and 1340 are just inside it and 1346 just
    // outside.
    EXPECT_EQ(h.framePixelAt(195, 5), Color4B::WHITE);
    EXPECT_EQ(h.framePixelAt(1340, 2040), Color4B::WHITE);
    EXPECT_EQ(h.framePixelAt(1346, 1000), kBlack);

    const Vec2 centre = touchAt(h, {768, 1024});
    EXPECT_NEAR(centre.x, 360.0f, 1e-3);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3);
    const Vec2 quarter = touchAt(h, {384, 512});
    // Less the bar, (384 - 192) / 1.6 = 120. Frame pixels count from the top and design points
    // from the bottom, so y is (2048 - 512) / 1.6 = 960.
    EXPECT_NEAR(quarter.x, 120.0f, 1e-3);
    EXPECT_NEAR(quarter.y, 960.0f, 1e-3);
}

// A picture over the design area with two halves: in a wide frame its left and right halves, in a
// tall one its upper and lower halves (the texture turned a quarter). Mirrored at each edge, the
// band next to an edge repeats the half beside it, and the other half further out.
TEST_F(Letterbox, BandsCarryThePictureOnMirroredAndTakeNoTouch) {
    struct Shape {
        int width, height;
        Vec2 nearFirst, farFirst, nearSecond, farSecond; // frame pixels in the two bands
    };
    // Scale 0.5: a 360 x 640 design area, with 320-pixel bands beside it, or 680-pixel ones above and below.
    const Shape shapes[] = {
        {1000, 640, {300, 320}, {100, 320}, {700, 320}, {900, 320}},
        {360, 2000, {180, 660}, {180, 280}, {180, 1340}, {180, 1720}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.width);
        engine::testing::HeadlessHarness h(shape.width, shape.height, ResolutionPolicy::ShowAll);
        const bool wide = shape.width > shape.height;
        // The upper half red when tall: the texture's left half turned up by a quarter turn.
        Sprite* picture = Sprite::createWithTexture(twoColourTexture(64, 64, kRed, kBlue));
        picture->setScale(wide ? 720.0f / 64 : 1280.0f / 64, wide ? 1280.0f / 64 : 720.0f / 64);
        picture->setRotation(wide ? 0.0f : 90.0f);
        picture->setPosition(360.0f, 640.0f);
        Scene* scene = Scene::create();
        scene->addChild(picture);
        scene->addChild(BandMirror::create(picture), -1);
        h.run(scene);
        h.step();
        h.render();
        const Color4B first = wide ? kRed : kBlue;  // left, or lower
        const Color4B second = wide ? kBlue : kRed; // right, or upper
        // Frame rows count from the top: the first tall band is the upper one.
        const auto at = [&h](Vec2 p) { return h.framePixelAt(int(p.x), int(p.y)); };
        EXPECT_EQ(at(shape.nearFirst), wide ? first : second);
        EXPECT_EQ(at(shape.farFirst), wide ? second : first);
        EXPECT_EQ(at(shape.nearSecond), wide ? second : first);
        EXPECT_EQ(at(shape.farSecond), wide ? first : second);

        // A shade over the frame darkens the bands as well as the design area.
        scene->addChild(ColorLayer::createOverFrame(Color4B{0, 0, 0, 255}), 5);
        h.step();
        h.render();
        EXPECT_EQ(at(shape.nearFirst), kBlack);
        EXPECT_EQ(at(shape.farSecond), kBlack);
        EXPECT_EQ(h.framePixelAt(shape.width / 2, shape.height / 2), kBlack);

        // A touch that begins in a band reaches no one; one inside the area still does.
        EXPECT_EQ(touchAt(h, shape.nearFirst), (Vec2{-1, -1}));
        EXPECT_EQ(touchAt(h, shape.farSecond), (Vec2{-1, -1}));
        const Vec2 centre = touchAt(h, {shape.width / 2.0f, shape.height / 2.0f});
        EXPECT_NEAR(centre.x, 360.0f, 1e-3);
        EXPECT_NEAR(centre.y, 640.0f, 1e-3);
    }
}

TEST_F(Letterbox, ExactFitStretchesOverTheWholeFrame) {
    // The first frame has the design's proportions and scales by 1.5 both ways. The second scales
    // by about 2.13 across and 1.6 up, so a single scale for both axes would fail there.
    for (const Size frame : {Size{1080, 1920}, Size{1536, 2048}}) {
        SCOPED_TRACE(frame.width);
        engine::testing::HeadlessHarness h(int(frame.width), int(frame.height), ResolutionPolicy::ExactFit);
        runWhiteScene(h);
        EXPECT_EQ(h.framePixelAt(0, 0), Color4B::WHITE);
        EXPECT_EQ(h.framePixelAt(int(frame.width) - 1, int(frame.height) - 1), Color4B::WHITE);
        EXPECT_EQ(h.framePixelAt(5, int(frame.height) / 2), Color4B::WHITE);

        const Vec2 quarter = touchAt(h, {frame.width / 4, frame.height / 4});
        // A quarter of the way across and down is 720 / 4 = 180 and 1280 * 3 / 4 = 960, whatever
        // the frame's size.
        EXPECT_NEAR(quarter.x, 180.0f, 1e-3);
        EXPECT_NEAR(quarter.y, 960.0f, 1e-3);
        const Vec2 corner = touchAt(h, {0, frame.height});
        EXPECT_NEAR(corner.x, 0.0f, 1e-3);
        EXPECT_NEAR(corner.y, 0.0f, 1e-3);
    }
}

TEST(Screenshots, AHeadlessFrameIsWrittenAsPng) {
    engine::testing::HeadlessHarness h(90, 160);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kRed));
    h.run(scene);
    h.step();
    const std::string file = std::string(POPCOMB_TEST_BINARY_DIR) + "/engine-screenshot-test.png";
    ASSERT_TRUE(h.saveScreenshot(file));
    FILE* f = std::fopen(file.c_str(), "rb");
    // Reading through a null file pointer would crash, so the test stops here if the file is not
    // there.
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    std::remove(file.c_str());
    // A PNG file carries these three letters in the second to fourth bytes of its signature.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    // A folder that does not exist makes the write fail, which must come back as false and leave a
    // log line naming the path.
    EXPECT_FALSE(h.saveScreenshot("/nonexistent-dir/x.png"));
    EXPECT_TRUE(h.logContains("cannot write /nonexistent-dir/x.png"));
}

// A picture opaque to its edges, drawn at full opacity with alpha blending, is drawn without
// blending: the frame looks the same, and only the pixels' own alpha decides whether it may. A
// frame that claims to be opaque but is not shows which way it was drawn.
TEST(Rendering, OpaquePicturesAtFullOpacitySkipBlendingAndLookTheSame) {
    engine::testing::HeadlessHarness h;
    const Color4B kHalfGreen{0, 255, 0, 128};
    Texture* solid = twoColourTexture(20, 20, kBlue, Color4B{250, 200, 10, 255});
    Texture* seeThrough = twoColourTexture(20, 20, kHalfGreen, kHalfGreen);
    Texture* backdrop = twoColourTexture(10, 10, kRed, kBlue);
    for (Texture* texture : {solid, seeThrough, backdrop})
        texture->retain();
    const auto draw = [&](Texture* texture, bool claimedOpaque, uint8_t opacity, BlendMode blend) {
        Scene* scene = Scene::create();
        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint({0, 0});
        back->setScale(72.0f, 128.0f);
        scene->addChild(back);
        const Size size = texture->getContentSize();
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, {Vec2::ZERO, size}, false, Vec2::ZERO, size, claimedOpaque));
        sprite->setPosition(333.3f, 611.7f);
        sprite->setScale(7.31f);
        sprite->setOpacity(opacity);
        sprite->setBlendMode(blend);
        scene->addChild(sprite);
        h.run(scene);
        h.step();
        h.render();
        std::vector<Color4B> pixels;
        for (int y = 520; y < 700; y += 3)
            for (int x = 240; x < 430; x += 3)
                pixels.push_back(h.pixelAt(x, y));
        return pixels;
    };
    EXPECT_EQ(draw(solid, true, 255, BlendMode::Alpha), draw(solid, false, 255, BlendMode::Alpha));

    struct Case {
        const char* name;
        uint8_t opacity;
        BlendMode blend;
        bool blended;
    };
    for (const Case c :
         {Case{"full opacity", 255, BlendMode::Alpha, false}, Case{"faded", 254, BlendMode::Alpha, true},
          Case{"additive", 255, BlendMode::Additive, true}}) {
        const bool same =
            draw(seeThrough, true, c.opacity, c.blend) == draw(seeThrough, false, c.opacity, c.blend);
        EXPECT_EQ(same, c.blended) << c.name;
    }
    for (Texture* texture : {solid, seeThrough, backdrop})
        texture->release();
}

namespace {

// A 40 x 80 picture, see-through but for a red band along its top, a green column along its left
// and one blue texel at (30, 60) that no part holds.
Color4B bandsColourAt(int px, int py) {
    if (py < 8)
        return kRed;
    if (px < 6)
        return kGreen;
    return px == 30 && py == 60 ? kBlue : Color4B{0, 0, 0, 0};
}

// The bands picture stored plainly and turned, as above.
Texture* bandsAtlas() {
    std::vector<uint8_t> pixels(size_t(kAtlasWide) * kAtlasHigh * 4, 0);
    const auto colourAt = bandsColourAt;
    for (int py = 0; py < kPictureHigh; ++py) {
        for (int px = 0; px < kPictureWide; ++px) {
            const Color4B c = colourAt(px, py);
            for (uint8_t* p : {&pixels[(size_t(py) * kAtlasWide + px) * 4],
                               &pixels[(size_t(px) * kAtlasWide + kTurnedX + kPictureHigh - 1 - py) * 4]}) {
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
    }
    return Texture::createWithRGBA(pixels.data(), kAtlasWide, kAtlasHigh);
}

} // namespace

namespace {

const std::vector<Rect> kBandParts = {Rect{0, 0, 40, 10}, Rect{0, 10, 8, 70}};
const std::vector<Vec2> kBandPartOrigins = {Vec2{70, 30}, Vec2{10, 4}};

// Only the bands picture's two parts, each at its origin (turned a quarter clockwise, or upright)
// with two texels of the picture's own neighbours (its edge repeated past its border) around it,
// as the atlas builder stores them.
Texture* bandPartsAtlas(bool turned) {
    constexpr int kWide = 128, kHigh = 128;
    std::vector<uint8_t> pixels(size_t(kWide) * kHigh * 4, 0);
    for (size_t i = 0; i < kBandParts.size(); ++i) {
        const Rect& part = kBandParts[i];
        const int pw = int(part.size.width), ph = int(part.size.height);
        for (int dy = -2; dy < ph + 2; ++dy) {
            for (int dx = -2; dx < pw + 2; ++dx) {
                const int px = std::clamp(int(part.origin.x) + dx, 0, kPictureWide - 1);
                const int py = std::clamp(int(part.origin.y) + dy, 0, kPictureHigh - 1);
                const int tx = int(kBandPartOrigins[i].x) + (turned ? ph - 1 - dy : dx);
                const int ty = int(kBandPartOrigins[i].y) + (turned ? dx : dy);
                const Color4B c = bandsColourAt(px, py);
                uint8_t* p = &pixels[(size_t(ty) * kWide + size_t(tx)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
    }
    return Texture::createWithRGBA(pixels.data(), kWide, kHigh);
}

enum class BandParts { None, InFrame, StoredApart };

// The bands picture as a frame: from bandsAtlas (plain or turned) drawn whole or by its parts, or
// from bandPartsAtlas stored as its parts.
SpriteFrame* bandsFrame(Texture* texture, bool turned, BandParts parts) {
    const Size picture(kPictureWide, kPictureHigh);
    const bool apart = parts == BandParts::StoredApart;
    const float left = turned && !apart ? float(kTurnedX) : 0.0f;
    SpriteFrame* frame =
        SpriteFrame::create(texture, {left, 0, picture.width, picture.height}, turned, {0, 0}, picture);
    if (parts != BandParts::None)
        frame->setParts(kBandParts, apart ? kBandPartOrigins : std::vector<Vec2>{});
    return frame;
}

constexpr int kDrawnWide = 8 + 4 * kPictureWide;

// Shows a sprite of `frame` alone, its bottom left at `at`, four times its size.
void showAtFourTimes(engine::testing::HeadlessHarness& h, SpriteFrame* frame, Vec2 at, bool flipX = false,
                     bool flipY = false) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    sprite->setScale(4.0f);
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    scene->addChild(sprite);
    h.run(scene);
    h.step();
    h.render();
}

// Draws a sprite of `frame` at (100, 100), four times its size; the pixels from (96, 96), rows of
// kDrawnWide.
std::vector<Color4B> drawnAtFourTimes(engine::testing::HeadlessHarness& h, SpriteFrame* frame,
                                      bool flipX = false, bool flipY = false) {
    showAtFourTimes(h, frame, {100, 100}, flipX, flipY);
    std::vector<Color4B> pixels;
    for (int y = 96; y < 104 + 4 * kPictureHigh; ++y) {
        for (int x = 96; x < 104 + 4 * kPictureWide; ++x)
            pixels.push_back(h.pixelAt(x, y));
    }
    return pixels;
}

// The pixel of drawnAtFourTimes at the centre of picture texel (px, py) (from its top left).
Color4B texelCentre(const std::vector<Color4B>& pixels, int px, int py) {
    return pixels[size_t(4 + 4 * (kPictureHigh - 1 - py) + 2) * kDrawnWide + size_t(4 + 4 * px + 2)];
}

// Pixels of `drawn` that `expected` shows nowhere within `slack` pixels, away from the lone blue
// texel (mirrored by the flips). The software renderer fans turned frames into cells whose texel
// lookups round differently for different cell sizes, so there a pixel may show what the other
// drawing shows less than a texel (4 pixels) away.
int unmatchedPixels(const std::vector<Color4B>& expected, const std::vector<Color4B>& drawn, int slack,
                    bool flipX, bool flipY) {
    const int rows = int(drawn.size()) / kDrawnWide;
    int unmatched = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < kDrawnWide; ++col) {
            const int px = (col - 4) / 4, py = kPictureHigh - 1 - (row - 4) / 4;
            const int lx = flipX ? kPictureWide - 1 - px : px, ly = flipY ? kPictureHigh - 1 - py : py;
            if (lx >= 28 && lx <= 32 && ly >= 58 && ly <= 62)
                continue;
            const Color4B c = drawn[size_t(row * kDrawnWide + col)];
            bool matched = false;
            for (int dy = -slack; dy <= slack && !matched; ++dy) {
                for (int dx = -slack; dx <= slack && !matched; ++dx) {
                    const int r = row + dy, k = col + dx;
                    matched = r >= 0 && r < rows && k >= 0 && k < kDrawnWide &&
                              expected[size_t(r * kDrawnWide + k)] == c;
                }
            }
            unmatched += !matched;
        }
    }
    return unmatched;
}

} // namespace

TEST(Rendering, FramesDrawnByTheirPartsShowThePartsAsTheWholePictureDoes) {
    engine::testing::HeadlessHarness h;
    Texture* atlas = bandsAtlas();
    atlas->retain();
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "plain");
        const std::vector<Color4B> whole = drawnAtFourTimes(h, bandsFrame(atlas, turned, BandParts::None));
        const std::vector<Color4B> parts = drawnAtFourTimes(h, bandsFrame(atlas, turned, BandParts::InFrame));
        EXPECT_EQ(texelCentre(whole, 30, 60), kBlue) << "drawn whole, the lone texel shows";
        EXPECT_EQ(texelCentre(parts, 30, 60), kBlack) << "by parts, what no part holds is not drawn";
        EXPECT_EQ(texelCentre(parts, 20, 2), kRed);
        EXPECT_EQ(texelCentre(parts, 2, 40), kGreen);
        EXPECT_EQ(unmatchedPixels(whole, parts, turned ? 3 : 0, false, false), 0)
            << "away from the lone texel, the two drawings agree";
    }
    atlas->release();
}

// A frame stored only as its parts draws what the whole picture draws (but the texel no part
// holds), plain or turned, also flipped; it has no quad of its own, so it is never drawn whole.
TEST(Rendering, FramesStoredAsTheirPartsDrawAsTheWholePictureDoes) {
    engine::testing::HeadlessHarness h;
    Texture* whole = bandsAtlas();
    whole->retain();
    for (bool turned : {false, true}) {
        Texture* apart = bandPartsAtlas(turned);
        apart->retain();
        for (auto [flipX, flipY] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            SCOPED_TRACE(std::string(turned ? "turned " : "plain ") + (flipX ? "flipped x " : "") +
                         (flipY ? "flipped y" : ""));
            // Frames are autoreleased: each is made just before the frame it is drawn in.
            const std::vector<Color4B> expected =
                drawnAtFourTimes(h, bandsFrame(whole, turned, BandParts::InFrame), flipX, flipY);
            SpriteFrame* stored = bandsFrame(apart, turned, BandParts::StoredApart);
            Vec2 corners[4], uvs[4];
            EXPECT_FALSE(Sprite::createWithSpriteFrame(stored)->computeQuad(corners, uvs))
                << "no quad of its own";
            const std::vector<Color4B> drawn = drawnAtFourTimes(h, stored, flipX, flipY);
            ASSERT_EQ(drawn.size(), expected.size());
            EXPECT_EQ(unmatchedPixels(expected, drawn, turned ? 3 : 0, flipX, flipY), 0);
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), kBlue), 0)
                << "the texel no part holds is not drawn";
        }
        apart->release();
    }
    SpriteFrame* mismatched = SpriteFrame::create(whole, {0, 0, float(kPictureWide), float(kPictureHigh)});
    mismatched->setParts(kBandParts, {Vec2{70, 30}});
    EXPECT_FALSE(mismatched->storesPartsApart()) << "one origin for two parts";
    EXPECT_TRUE(h.logContains("1 part origins for 2 parts"));
    whole->release();
}

// A piece of a picture (the counters' plates are pieces of the board's cap) shows that part of the
// picture however the frame is stored; a piece across parts that are stored apart, or of a trimmed
// picture, is refused.
TEST(Rendering, PiecesOfAFrameShowThatPartOfItsPictureHoweverItIsStored) {
    engine::testing::HeadlessHarness h;
    Texture* whole = bandsAtlas();
    whole->retain();
    struct Piece {
        Rect box; // picture pixels from its bottom left
        Color4B colour;
    };
    const Piece redBand{{4, 73, 30, 6}, kRed};      // rows 1-6, inside the first part
    const Piece greenColumn{{1, 4, 4, 50}, kGreen}; // rows 26-75, inside the second part
    const Rect acrossParts{1, 60, 4, 16};           // rows 4-19: both parts
    for (bool turned : {false, true}) {
        Texture* apart = bandPartsAtlas(turned);
        apart->retain();
        for (bool storedApart : {false, true}) {
            SCOPED_TRACE(std::string(turned ? "turned " : "plain ") + (storedApart ? "as parts" : "whole"));
            SpriteFrame* frame = bandsFrame(storedApart ? apart : whole, turned,
                                            storedApart ? BandParts::StoredApart : BandParts::InFrame);
            frame->retain(); // across the frames drawn below, which let autoreleased objects go
            for (const Piece& piece : {redBand, greenColumn}) {
                SpriteFrame* cut = frame->createPiece(piece.box);
                ASSERT_NE(cut, nullptr);
                EXPECT_EQ(cut->getOriginalSize(), piece.box.size);
                showAtFourTimes(h, cut, {200, 200});
                int unlike = 0;
                for (int y = 202; y < 198 + 4 * int(piece.box.size.height); ++y) {
                    for (int x = 202; x < 198 + 4 * int(piece.box.size.width); ++x)
                        unlike += h.pixelAt(x, y) != piece.colour;
                }
                EXPECT_EQ(unlike, 0) << "a piece " << piece.box.size.width << " x " << piece.box.size.height;
            }
            EXPECT_EQ(frame->createPiece(acrossParts) != nullptr, !storedApart);
            EXPECT_EQ(frame->createPiece({30, 70, 20, 4}), nullptr) << "reaches past the picture";
            frame->release();
        }
        apart->release();
    }
    SpriteFrame* trimmed = SpriteFrame::create(whole, {0, 0, 40, 80}, false, {0, 0}, Size(44, 84));
    EXPECT_EQ(trimmed->createPiece({4, 73, 30, 6}), nullptr);
    whole->release();
}
