// HeadlessView: a view without a window: a software renderer drawing into memory.
#pragma once

#include "engine/platform/SdlHandles.h"
#include "engine/platform/View.h"

namespace engine {

// Needs no display and no SDL video subsystem. Input comes only from code (the test harness and
// the --input script feed the EventDispatcher directly). Frames are drawn only when asked for.
class HeadlessView : public View {
public:
    static HeadlessView* create(int width, int height);

    void pollEvents() override {}
    bool drawsEveryFrame() const override { return false; }
    void present() override {}
    Color4B readPixel(int x, int y) override;
    bool saveScreenshot(const std::string& file) override;

    SDL_Surface* getSurface() const { return mSurface.get(); }

private:
    HeadlessView() = default;
    ~HeadlessView() override;
    bool initWithSize(int width, int height);

    SurfacePtr mSurface;
    RendererPtr mSdlRenderer;
};

} // namespace engine
