// Texture uploads: pixels leave memory once the renderer has them; a window uploads what it loads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "MediaTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogCapture.h"
#include "engine/director/Director.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/RowUpload.h"
#include "engine/textures/TextureContainer.h"

using namespace engine;
using media_test::AutoreleaseScope;
using media_test::makePixels;
using media_test::ScratchResources;

namespace {

// A renderer drawing into a surface (4 x 4 unless said), as a window's renderer would (no headless
// view around it).
struct SurfaceRenderer {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{SDL_CreateSoftwareRenderer(surface.get()),
                                                               SDL_DestroyRenderer};
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(sdl.get());

    explicit SurfaceRenderer(int w = 4, int h = 4)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface) {
        renderer->setDesignMapping(Rect(0, 0, float(w), float(h)), 1.0f, 1.0f, float(h));
    }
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

    // The texture's device copy, copied unblended onto the surface's top left corner.
    std::vector<uint8_t> copyOf(Texture* texture) {
        SDL_Texture* device = texture->getDeviceTexture(*renderer);
        if (!device)
            return {};
        SDL_SetTextureBlendMode(device, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, texture->getPixelsWide(), texture->getPixelsHigh()};
        SDL_RenderCopy(sdl.get(), device, nullptr, &whole);
        SDL_RenderFlush(sdl.get());
        std::vector<uint8_t> rgba;
        for (int y = 0; y < whole.h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
            rgba.insert(rgba.end(), row, row + size_t(whole.w) * 4);
        }
        return rgba;
    }
};

// Rows in bands of distinct colours, so a band placed at the wrong height shows.
std::vector<uint8_t> stripedPixels(int w, int h) {
    return makePixels(w, h, [](int x, int y) {
        return Color4B(uint8_t(y), uint8_t(y >> 8), uint8_t(x * 5), uint8_t(128 + (x + y) % 128));
    });
}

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

// A big container fills its device copy band by band over several frames, never holding the whole
// picture, and comes out exactly the picture; a stream that turns out damaged gives no texture.
TEST(TextureUpload, ContainerRowsFillTheDeviceCopyABandAtATime) {
    AutoreleaseScope scope;
    const int w = 70, h = 1000; // 936 rows to a band of 256 KiB: two bands
    const auto pixels = stripedPixels(w, h);
    const auto file = TextureContainer::encode(pixels.data(), w, h, nullptr);
    SurfaceRenderer window(w, h);
    const auto past = std::chrono::steady_clock::now();

    RowUpload upload(TextureContainer::openRows(file.data(), file.size(), nullptr, nullptr), "big.pvr.ccz");
    EXPECT_FALSE(upload.advance(window.renderer.get(), past)) << "one band per frame once the time is up";
    EXPECT_TRUE(upload.advance(window.renderer.get(), past));
    Texture* texture = upload.getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_TRUE(texture->hasDeviceTexture());
    EXPECT_EQ(window.copyOf(texture), pixels);

    // Without a renderer the rows decode whole, for an upload when drawn.
    RowUpload unseen(TextureContainer::openRows(file.data(), file.size(), nullptr, nullptr), "big.pvr.ccz");
    EXPECT_TRUE(unseen.advance(nullptr, past));
    ASSERT_NE(unseen.getTexture(), nullptr);
    EXPECT_TRUE(unseen.getTexture()->hasPixels());
    EXPECT_EQ(window.copyOf(unseen.getTexture()), pixels);

    auto damaged = file;
    damaged[damaged.size() - 2] ^= 0x5a; // the checksum at the stream's end
    LogCapture log;
    RowUpload broken(TextureContainer::openRows(damaged.data(), damaged.size(), nullptr, nullptr),
                     "bad.pvr.ccz");
    EXPECT_FALSE(broken.advance(window.renderer.get(), past));
    EXPECT_TRUE(broken.advance(window.renderer.get(), past));
    EXPECT_EQ(broken.getTexture(), nullptr);
    EXPECT_TRUE(log.contains("Image: cannot decode texture \"bad.pvr.ccz\""));
}

// In a window an asynchronous load of a container answers a texture filled on the device, with
// no pixels ever kept; a PNG still decodes whole and uploads; a damaged container answers null. So
// does a load on the spot.
TEST(TextureUpload, AWindowFillsAsyncContainersFromTheirRows) {
    ScratchResources resources("rows");
    const auto pixels = stripedPixels(40, 30);
    auto file = TextureContainer::encode(pixels.data(), 40, 30, nullptr);
    media_test::writeFile(resources.path("atlas.pvr.ccz"), file);
    file[file.size() - 2] ^= 0x5a;
    media_test::writeFile(resources.path("bad.pvr.ccz"), file);
    media_test::writePng(resources.path("green.png"),
                         makePixels(8, 8, [](int, int) { return Color4B(0, 200, 0, 255); }), 8, 8);
    Director::getInstance()->purge();
    WindowView* view = WindowView::create("test", 90, 160);
    if (!view)
        GTEST_SKIP() << "no video driver";
    Director::getInstance()->setOpenGLView(view);
    TextureCache& cache = TextureCache::instance();
    std::vector<Texture*> answers;
    LogCapture log;
    for (const char* name : {"atlas.pvr.ccz", "green.png", "bad.pvr.ccz"})
        cache.addImageAsync(name, [&answers](Texture* texture) { answers.push_back(texture); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (cache.pendingAsyncCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
        cache.processAsyncResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0], cache.getTextureForKey("atlas.pvr.ccz"));
    EXPECT_TRUE(answers[0]->hasDeviceTexture());
    EXPECT_FALSE(answers[0]->hasPixels());
    EXPECT_EQ(answers[0]->getPixelsWide(), 40);
    ASSERT_NE(answers[1], nullptr);
    EXPECT_TRUE(answers[1]->hasDeviceTexture());
    EXPECT_EQ(answers[2], nullptr);
    EXPECT_EQ(cache.getTextureForKey("bad.pvr.ccz"), nullptr);
    EXPECT_TRUE(log.contains("Image: cannot decode texture \"bad.pvr.ccz\""));
    EXPECT_FALSE(log.contains("TextureCache: cannot create")) << "one line for one fault";

    // A load on the spot takes the same way.
    cache.removeAllTextures();
    Texture* now = cache.addImage("atlas.pvr.ccz");
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->hasDeviceTexture());
    EXPECT_FALSE(now->hasPixels());
    EXPECT_EQ(cache.addImage("atlas.pvr.ccz"), now);
    EXPECT_EQ(cache.addImage("bad.pvr.ccz"), nullptr);
    cache.removeAllTextures();
    Director::getInstance()->purge();
}
