// Texture uploads: pixels leave memory once the renderer has them; a window uploads what it loads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "MediaTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/director/Director.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;
using media_test::AutoreleaseScope;
using media_test::makePixels;
using media_test::ScratchResources;

namespace {

// A renderer drawing into a 4 x 4 surface, as a window's renderer would (no headless view around it).
struct SurfaceRenderer {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{SDL_CreateSoftwareRenderer(surface.get()),
                                                               SDL_DestroyRenderer};
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(sdl.get());

    SurfaceRenderer() { renderer->setDesignMapping(Rect(0, 0, 4, 4), 1.0f, 1.0f, 4.0f); }
    ~SurfaceRenderer() { renderer.reset(); }

    void drawFrame(Texture* texture) {
        const Vec2 corners[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        renderer->beginFrame();
        renderer->drawQuad(texture, corners, uvs, Color4B::WHITE);
        renderer->endFrame();
        SDL_RenderFlush(sdl.get());
    }
    uint8_t greenAt(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
        return row[size_t(x) * 4 + 1];
    }
};

Texture* greenTexture() {
    const auto pixels = makePixels(2, 2, [](int, int) { return Color4B(0, 200, 0, 255); });
    return Texture::createWithRGBA(pixels.data(), 2, 2);
}

} // namespace

TEST(TextureUpload, PixelsAreDroppedAfterTheUploadUnlessAskedToStay) {
    AutoreleaseScope scope;
    SurfaceRenderer window;
    Texture* dropped = greenTexture();
    Texture* kept = greenTexture();
    kept->setKeepsPixels(true);
    window.drawFrame(dropped);
    window.drawFrame(kept);
    EXPECT_FALSE(dropped->hasPixels());
    EXPECT_TRUE(dropped->getPixels().empty());
    EXPECT_TRUE(kept->hasPixels());

    // The device copy keeps drawing.
    window.drawFrame(dropped);
    EXPECT_EQ(window.greenAt(2, 2), 200);

    // Another renderer can take only what still has its pixels; the other says why it draws nothing.
    SurfaceRenderer other;
    LogCapture log;
    EXPECT_EQ(dropped->getDeviceTexture(*other.renderer), nullptr);
    EXPECT_TRUE(log.contains("has no pixels left to upload"));
    EXPECT_NE(kept->getDeviceTexture(*other.renderer), nullptr);

    // A renderer that keeps texture pixels (the headless view's) leaves them all in place.
    SurfaceRenderer keeping;
    keeping.renderer->setKeepsTexturePixels(true);
    Texture* third = greenTexture();
    keeping.drawFrame(third);
    EXPECT_TRUE(third->hasPixels());
}

TEST(TextureUpload, AWindowUploadsALoadedTextureAtOnceAndAHeadlessViewWhenItDraws) {
    ScratchResources resources("upload");
    media_test::writePng(resources.path("green.png"),
                         makePixels(8, 8, [](int, int) { return Color4B(0, 200, 0, 255); }), 8, 8);
    {
        engine::testing::HeadlessHarness harness(90, 160);
        Texture* texture = TextureCache::instance().addImage("green.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->hasDeviceTexture());
        EXPECT_TRUE(texture->hasPixels());
        TextureCache::instance().removeAllTextures();
    }
    Director::getInstance()->purge();
    WindowView* view = WindowView::create("test", 90, 160);
    if (!view)
        GTEST_SKIP() << "no video driver";
    Director::getInstance()->setOpenGLView(view);
    Texture* texture = TextureCache::instance().addImage("green.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasDeviceTexture());
    EXPECT_FALSE(texture->hasPixels());
    TextureCache::instance().removeAllTextures();
    Director::getInstance()->purge();
}

// A texture going away while its quads wait for the frame's end takes them along; the rest draws.
TEST(TextureUpload, ATextureReleasedWhileQueuedTakesOnlyItsOwnQuads) {
    AutoreleaseScope scope;
    SurfaceRenderer window;
    Texture* leaving = greenTexture();
    leaving->retain();
    AutoreleasePool::instance().drain(); // this test's reference is the last one
    window.drawFrame(leaving);           // uploaded, so the renderer knows it
    const auto pixels = makePixels(2, 2, [](int, int) { return Color4B(0, 90, 0, 255); });
    Texture* staying = Texture::createWithRGBA(pixels.data(), 2, 2);
    const Vec2 left[4] = {{0, 0}, {2, 0}, {0, 4}, {2, 4}};
    const Vec2 right[4] = {{2, 0}, {4, 0}, {2, 4}, {4, 4}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    window.renderer->beginFrame();
    window.renderer->drawQuad(leaving, left, uvs, Color4B::WHITE);
    window.renderer->drawQuad(staying, right, uvs, Color4B::WHITE);
    window.renderer->drawQuad(leaving, right, uvs, Color4B::WHITE, BlendMode::Additive);
    leaving->release();
    window.renderer->endFrame();
    SDL_RenderFlush(window.sdl.get());
    EXPECT_EQ(window.renderer->getStats().geometryCalls, 1);
    EXPECT_EQ(window.greenAt(3, 2), 90);
    EXPECT_EQ(window.greenAt(0, 2), 0);
}
