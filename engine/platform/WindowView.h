// WindowView: a resizable desktop window; the mouse (or a finger) is the touch.
#pragma once

#include <string>

#include "engine/platform/SdlHandles.h"
#include "engine/platform/View.h"

namespace engine {

// Input: mouse events (those SDL synthesises from touches are ignored) or finger events, never
// both for one touch; Escape, Backspace and AC_BACK are the back key; F11 toggles fullscreen and is
// not passed on. Losing the focus while the button is down cancels the touch. Minimising sends the
// Application to the background, restoring brings it back.
class WindowView : public View {
public:
    // Needs SDL's video subsystem; null (and a log line) when no window can be made.
    static WindowView* create(const std::string& title, int width = 450, int height = 800);

    void pollEvents() override;
    bool drawsEveryFrame() const override { return true; }
    void present() override;
    Color4B readPixel(int x, int y) override;
    bool saveScreenshot(const std::string& file) override;
    bool shouldClose() const override { return mCloseRequested; }

    void toggleFullscreen();
    SDL_Window* getWindow() const { return mWindow.get(); }

private:
    WindowView() = default;
    ~WindowView() override;
    bool initWithTitle(const std::string& title, int width, int height);
    static void requestContextAttrs();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event, bool pressed);
    void refreshFrameSize();
    SurfacePtr readFrame();

    WindowPtr mWindow;
    RendererPtr mSdlRenderer;
    bool mCloseRequested = false;
    bool mMouseDown = false;
    Vec2 mLastMouse;
    bool mMinimised = false;
};

} // namespace engine
