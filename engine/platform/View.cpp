// View: where frames are drawn and input comes from.
#include "engine/platform/View.h"

#include <cmath>

#include <algorithm>
#include <utility>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Keeps the mapping between a design area and a frame of another size, and passes it to the
// renderer. A new design size, fit rule or frame size leads to updateMapping(), which works out
// policy, scales and viewport together; the point conversions read what it left. Attaching a
// renderer maps again, so one that arrives late still gets the current values. The GL attributes
// are shared by all views and are copied in and out.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs View::getGLContextAttrs() {
    return contextAttrs();
}

View::View() = default;

View::~View() = default;

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    setDesignResolutionSize(width, height, [policy](Size) { return policy; });
}

void View::setDesignResolutionSize(float width, float height, FitRule rule) {
    // A refused call leaves the earlier size and rule in force. updateMapping() divides by the
    // design size and calls the rule, so neither a zero side nor an empty rule may be stored.
    if (width <= 0.0f || height <= 0.0f || !rule) {
        return;
    }
    mDesignSize = {width, height};
    mRule = std::move(rule);
    updateMapping();
}

void View::setFrameSize(float width, float height) {
    mFrameSize = {width, height};
    updateMapping();
}

// With ShowAll, a 720x1280 design in a 1080x1280 frame has scales 1.5 and 1; the smaller one
// serves both axes, and the viewport is 720 wide, starting at x = 180. Under other policies the
// scales stay separate and the viewport fills the frame.
void View::updateMapping() {
    mPolicy = fitFor(mRule(mFrameSize));
    mScaleX = mFrameSize.width / mDesignSize.width;
    mScaleY = mFrameSize.height / mDesignSize.height;
    if (mPolicy == ResolutionPolicy::ShowAll) {
        const float scale = std::min(mScaleX, mScaleY);
        mScaleX = mScaleY = scale;
    }
    const float w = mDesignSize.width * mScaleX;
    const float h = mDesignSize.height * mScaleY;
    mViewport = {(mFrameSize.width - w) * 0.5f, (mFrameSize.height - h) * 0.5f, w, h};
    if (mRenderer) {
        mRenderer->setDesignMapping(mViewport, mScaleX, mScaleY, mDesignSize.height);
    }
}

// For that 1080x1280 frame the result starts at (-180, 0) and measures 1080x1280 design points.
Rect View::getFrameInDesign() const {
    const Vec2 bottomLeft = frameToDesign({0.0f, mFrameSize.height});
    return {bottomLeft.x, bottomLeft.y, mFrameSize.width / mScaleX, mFrameSize.height / mScaleY};
}

Vec2 View::frameToDesign(const Vec2& framePixel) const {
    // On a grid of a quarter point (finer than any screen's pixel), so a recorded touch is written
    // exactly in short decimals and plays back to the same bits.
    const auto onGrid = [](float value) { return std::round(value * 4.0f) / 4.0f; };
    return {onGrid((framePixel.x - mViewport.origin.x) / mScaleX),
            onGrid(mDesignSize.height - (framePixel.y - mViewport.origin.y) / mScaleY)};
}

Vec2 View::designToFrame(const Vec2& designPoint) const {
    return {mViewport.origin.x + designPoint.x * mScaleX,
            mViewport.origin.y + (mDesignSize.height - designPoint.y) * mScaleY};
}

void View::attachRenderer(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    const bool stated =
        SDL_GetRendererInfo(sdl, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0;
    // The smaller limit is taken because one number has to hold for both width and height.
    mLargestSide = stated ? std::min(info.max_texture_width, info.max_texture_height) : kUnstatedLargestSide;
    mRenderer = std::make_unique<Renderer>(sdl);
    updateMapping();
}

void View::detachRenderer() {
    mRenderer.reset();
}

} // namespace engine
