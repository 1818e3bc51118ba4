// WindowView: a resizable desktop window; the mouse (or a finger) is the touch.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/SdlHandles.h"
#include "engine/platform/View.h"

namespace engine {

class Application;

// A window can take any shape, so the design area is always fitted whole (show-all), whatever policy
// is asked for, and fitted again whenever the frame size changes: a resize, fullscreen, a move to a
// screen of another density. Frames are drawn at the display's pixels.
// Input: mouse events (those SDL synthesises from touches are ignored) or finger events, never
// both for one touch; the mouse wheel is a drag of the list under the pointer; Escape, Backspace and
// AC_BACK are the back key; F11 toggles fullscreen and is not passed on. Losing the focus while the
// button is down cancels the touch. Minimising the window or giving another window the focus sends the
// Application to the background; restored and focused again, it comes back.
class WindowView : public View {
public:
    // Starts SDL's video subsystem unless it runs; false (and a log line) when it cannot. create()
    // calls it; a host calls it first to start it before any thread of its own exists (X11's
    // input-method set-up reads its files through stdio, which takes a lock per read once a
    // process has a second thread).
    static bool startVideo();
    // Null (and a log line) when no window can be made. x and y place the window
    // (SDL_WINDOWPOS_CENTERED by default): a window manager puts its frame's corner there, and
    // without one the inside is there. `windowMade`, when given, runs once the window and its GL
    // driver are there, before the renderer starts: the moment to start a thread that opens
    // libraries without waiting for the driver's to load.
    static WindowView* create(const std::string& title, int width = 450, int height = 800,
                              int x = SDL_WINDOWPOS_CENTERED, int y = SDL_WINDOWPOS_CENTERED,
                              const std::function<void()>& windowMade = {});

    void pollEvents() override;
    bool drawsEveryFrame() const override { return true; }
    void present() override;
    Color4B readPixel(int x, int y) override;
    bool saveScreenshot(const std::string& file) override;
    bool shouldClose() const override { return mCloseRequested; }

    // A borderless window over the whole display it is on, and back to the size and place it had.
    // Done by hand rather than by asking a window manager, so it works without one too.
    void toggleFullscreen();
    bool isFullscreen() const { return mWindowedPlace.has_value(); }
    // Where the window is (or was before fullscreen) in the terms create() takes: the frame's corner
    // and the inside's size.
    SDL_Rect windowedPlace() const;
    SDL_Window* getWindow() const { return mWindow.get(); }

protected:
    ResolutionPolicy fitFor(ResolutionPolicy) const override { return ResolutionPolicy::ShowAll; }

private:
    WindowView() = default;
    ~WindowView() override;
    bool initWithTitle(const std::string& title, const SDL_Rect& place, const std::function<void()>& windowMade);
    static SDL_Window* makeWindow(const std::string& title, const SDL_Rect& place);
    static void requestContextAttrs();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event, bool pressed);
    void followForeground(Application* app);
    SDL_Point frameOffset() const;
    void refreshFrameSize();
    void enterFullscreen();
    void leaveFullscreen();
    void moveTo(const SDL_Rect& place);
    void keepPlacement();
    SurfacePtr readFrame();

    WindowPtr mWindow;
    RendererPtr mSdlRenderer;
    bool mCloseRequested = false;
    bool mMouseDown = false;
    Vec2 mLastMouse;
    bool mMinimised = false;
    bool mUnfocused = false;
    bool mInBackground = false;
    // Where the window was before fullscreen; empty while windowed.
    std::optional<SDL_Rect> mWindowedPlace;
    SDL_Point mWindowedFrame{0, 0};
    // Where the window was last sent, until it is there (or tries run out).
    std::optional<SDL_Rect> mPlacement;
    int mPlacementTries = 0;
};

} // namespace engine
