// View: where frames are drawn and input comes from (a window, or memory for headless runs).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"
#include "engine/platform/GLContextAttrs.h"
#include "engine/platform/ResolutionPolicy.h"

namespace engine {

class Renderer;

// A view owns the SDL renderer and the engine Renderer on it, and maps the design area into its
// frame: design point (x, y) lands at frame pixel (viewport.x + x * scaleX,
// viewport.y + (designHeight - y) * scaleY); touches go the opposite way.
class View : public RefCounted {
public:
    // Set by the application before the view exists; a window asks its drawing context for them.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Chooses the policy for a frame size (pixels).
    using FitRule = std::function<ResolutionPolicy(Size frameSize)>;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The rule is asked again whenever the frame size changes.
    void setDesignResolutionSize(float width, float height, FitRule rule);
    Size getDesignResolutionSize() const { return mDesignSize; }
    // The policy in force for the current frame.
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    // Pixels of the frame.
    Size getFrameSize() const { return mFrameSize; }
    // The design area in frame pixels, and its scales.
    const Rect& getViewportRect() const { return mViewport; }
    // The whole frame in design points: the design area and, around it, the bands a uniform scale
    // leaves (origin below or left of zero when there are bands).
    Rect getFrameInDesign() const;
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }

    // Frame pixel (origin top-left) to design point, and back.
    Vec2 frameToDesign(const Vec2& framePixel) const;
    Vec2 designToFrame(const Vec2& designPoint) const;

    // Handles pending input (the Director calls it once per frame).
    virtual void pollEvents() = 0;
    // Whether the Director should draw every frame (a window) or only on demand (headless).
    virtual bool drawsEveryFrame() const = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // The pixel of the last drawn frame (frame pixels, origin top-left); black outside.
    virtual Color4B readPixel(int x, int y) = 0;
    // Writes the last drawn frame as PNG (a headless view draws first); false and a log on failure.
    virtual bool saveScreenshot(const std::string& file) = 0;
    // True once the user asked to close the window.
    virtual bool shouldClose() const { return false; }

    Renderer& getRenderer() { return *mRenderer; }
    // The widest and tallest frame the renderer draws: the largest texture it states, else
    // kUnstatedLargestSide (the software renderer states none, and its triangles break on frames
    // some 7500 pixels tall).
    int getLargestFrameSide() const { return mLargestSide; }
    static constexpr int kUnstatedLargestSide = 4096;

protected:
    View();
    ~View() override;
    // The policy this kind of view applies when `chosen` is asked for (a window may refuse to stretch).
    virtual ResolutionPolicy fitFor(ResolutionPolicy chosen) const { return chosen; }
    // Subclasses call this when the renderer exists, and whenever the frame size changes.
    void setFrameSize(float width, float height);
    void attachRenderer(SDL_Renderer* sdl);
    void detachRenderer();

private:
    void updateMapping();

    Size mDesignSize{720.0f, 1280.0f};
    FitRule mRule = [](Size) { return ResolutionPolicy::ShowAll; };
    ResolutionPolicy mPolicy = ResolutionPolicy::ShowAll;
    Size mFrameSize{720.0f, 1280.0f};
    Rect mViewport{0.0f, 0.0f, 720.0f, 1280.0f};
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    int mLargestSide = kUnstatedLargestSide;
    std::unique_ptr<Renderer> mRenderer;
};

} // namespace engine
