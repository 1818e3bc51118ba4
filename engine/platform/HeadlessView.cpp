// HeadlessView: a view without a window: a software renderer drawing into memory.
#include "engine/platform/HeadlessView.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/PngFile.h"
#include "engine/render/Renderer.h"

namespace engine {

HeadlessView* HeadlessView::create(int width, int height) {
    HeadlessView* view = new HeadlessView();
    if (!view->initWithSize(width, height)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool HeadlessView::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("HeadlessView: bad frame size %d x %d", width, height);
        return false;
    }
    mSurface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!mSurface) {
        log("HeadlessView: cannot create a %d x %d surface: %s", width, height, SDL_GetError());
        return false;
    }
    mSdlRenderer.reset(SDL_CreateSoftwareRenderer(mSurface.get()));
    if (!mSdlRenderer) {
        log("HeadlessView: cannot create the software renderer: %s", SDL_GetError());
        return false;
    }
    attachRenderer(mSdlRenderer.get());
    // Tests and screenshots make one headless view after another in a process whose cached
    // textures outlive each, so the pixels stay for the next upload.
    getRenderer().setKeepsTexturePixels(true);
    setFrameSize(float(width), float(height));
    Clock::useSimulatedTime(true);
    return true;
}

HeadlessView::~HeadlessView() {
    detachRenderer(); // before the SDL renderer, which owns the device textures
    mSdlRenderer.reset();
    mSurface.reset();
}

Color4B HeadlessView::readPixel(int x, int y) {
    SDL_Surface* surface = mSurface.get();
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return {0, 0, 0, 255};
    }
    SDL_RenderFlush(mSdlRenderer.get());
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    const uint8_t* p = row + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool HeadlessView::saveScreenshot(const std::string& file) {
    Director::getInstance()->drawScene();
    SDL_RenderFlush(mSdlRenderer.get());
    std::string error;
    if (!PngFile::writeRgba(file, static_cast<const uint8_t*>(mSurface->pixels), mSurface->w, mSurface->h,
                            mSurface->pitch, error)) {
        log("HeadlessView: cannot write %s: %s", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
