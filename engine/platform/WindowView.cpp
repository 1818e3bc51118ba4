// WindowView: a resizable desktop window; the mouse (or a finger) is the touch.
#include "engine/platform/WindowView.h"


#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/PngFile.h"

namespace engine {
namespace {

// Runs the engine in an SDL window: it makes the window and renderer, turns SDL events into
// touches, wheel drags and keys for the Director's dispatcher, and tells the Application when the
// player leaves or returns. Start-up goes from video through GL attributes, window and caller's
// hook to the renderer, and the destructor undoes it in reverse. Events drained by pollEvents()
// also keep the view's own state right: size changes renew the frame size that touch positions
// depend on, and size and move events drive the retries that settle a fullscreen switch.
constexpr int kMouseTouchId = 0;
// How far a notch of the mouse wheel drags a list, in design points: about a row.
constexpr float kWheelNotch = 120.0f;

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

// Several keys share Back. A key not listed becomes None, which handleKey() still dispatches.
KeyCode toKeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    default:
        return KeyCode::None;
    }
}

} // namespace

// The view is reference-counted: one that failed to start is given up with release(), and a good
// one is handed out autoreleased.
WindowView* WindowView::create(const std::string& title, int width, int height, int x, int y,
                               const std::function<void()>& windowMade) {
    WindowView* view = new WindowView();
    if (!view->initWithTitle(title, SDL_Rect{x, y, width, height}, windowMade)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

// Heeded when SDL picks an OpenGL renderer; the other renderers ignore them.
void WindowView::requestContextAttrs() {
    // SDL reads these when it creates an OpenGL window, so they have to be set before
    // makeWindow().
    const GLContextAttrs attrs = getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
}

bool WindowView::startVideo() {
    // The check keeps a second call, such as create() after a host's own startVideo(), from
    // starting the subsystem again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WindowView: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    return true;
}

// A window for OpenGL from the start when SDL's OpenGL renderer is the one to come: that renderer
// would otherwise make the window again, and the GL driver loads here rather than in the renderer.
SDL_Window* WindowView::makeWindow(const std::string& title, const SDL_Rect& place) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // No hint leaves the choice to SDL, which may well be OpenGL, so that case tries an OpenGL
    // window too.
    if (driver == nullptr || SDL_strcasecmp(driver, "opengl") == 0) {
        if (SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                                                  flags | SDL_WINDOW_OPENGL))
            return window;
    }
    // Reached when another driver is asked for or the OpenGL window could not be made; a plain
    // window can still carry another renderer.
    return SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
}

bool WindowView::initWithTitle(const std::string& title, const SDL_Rect& place,
                               const std::function<void()>& windowMade) {
    if (!startVideo()) {
        return false;
    }
    requestContextAttrs();
    mWindow.reset(makeWindow(title, place));
    if (!mWindow) {
        log("WindowView: cannot create the window: %s", SDL_GetError());
        return false;
    }
    if (windowMade)
        windowMade();
    mSdlRenderer.reset(SDL_CreateRenderer(mWindow.get(), -1, 0));
    if (!mSdlRenderer) {
        log("WindowView: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    // attachRenderer() maps with the frame size known so far; refreshFrameSize() then asks the
    // renderer for its real output size and maps again.
    attachRenderer(mSdlRenderer.get());
    refreshFrameSize();
    Clock::useSimulatedTime(false);
    return true;
}

// The engine Renderer draws through the SDL renderer, which belongs to the window, so they go in
// that order. Left to the implicit order, the base class would drop its Renderer last, after the
// SDL renderer it uses was gone.
WindowView::~WindowView() {
    detachRenderer();
    mSdlRenderer.reset();
    mWindow.reset();
}

// Asks the renderer rather than the window, because on a high-density screen the output has more
// pixels than the window has units.
void WindowView::refreshFrameSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mSdlRenderer.get(), &w, &h);
    setFrameSize(float(w), float(h));
}

// SDL reports where the inside is, so the frame's offset is taken off: an inside at (105, 130)
// with a left border of 5 and a title bar of 30 gives (100, 100). In fullscreen the saved place
// and offset are used, since the window now covers the display without a border.
SDL_Rect WindowView::windowedPlace() const {
    if (mWindowedPlace) {
        return {mWindowedPlace->x - mWindowedFrame.x, mWindowedPlace->y - mWindowedFrame.y, mWindowedPlace->w,
                mWindowedPlace->h};
    }
    const SDL_Point frame = frameOffset();
    SDL_Rect place{};
    SDL_GetWindowPosition(mWindow.get(), &place.x, &place.y);
    SDL_GetWindowSize(mWindow.get(), &place.w, &place.h);
    return {place.x - frame.x, place.y - frame.y, place.w, place.h};
}

// How far the inside is from the frame's corner (a window manager's left border and title bar).
SDL_Point WindowView::frameOffset() const {
    int top = 0, left = 0;
    // Not every platform can tell the borders; a zero offset then treats the inside's corner as
    // the frame's.
    if (SDL_GetWindowBordersSize(mWindow.get(), &top, &left, nullptr, nullptr) != 0) {
        return {0, 0};
    }
    return {left, top};
}

void WindowView::toggleFullscreen() {
    if (isFullscreen()) {
        leaveFullscreen();
    } else {
        enterFullscreen();
    }
    refreshFrameSize();
}

void WindowView::enterFullscreen() {
    SDL_Window* window = mWindow.get();
    SDL_Rect display{};
    // Checked before anything changes, so on failure the window stays as it was and isFullscreen()
    // stays false.
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) {
        log("WindowView: no display to fill: %s", SDL_GetError());
        return;
    }
    SDL_Rect place{};
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    // Setting this is what makes isFullscreen() true. Place and offset must both be taken while
    // the border is still there, or the way back would be lost.
    mWindowedPlace = place;
    mWindowedFrame = frameOffset();
    SDL_SetWindowBordered(window, SDL_FALSE);
    moveTo(display);
    SDL_RaiseWindow(window);
}

void WindowView::leaveFullscreen() {
    // Copied before the reset, which destroys the stored value. There must be one:
    // toggleFullscreen() comes here only when isFullscreen() is true.
    const SDL_Rect place = *mWindowedPlace;
    mWindowedPlace.reset();
    SDL_SetWindowBordered(mWindow.get(), SDL_TRUE);
    moveTo(place);
}

// A new target replaces one still being pursued and starts with a full count of tries. The place
// is that of the inside, as SDL_GetWindowPosition() reports it.
void WindowView::moveTo(const SDL_Rect& place) {
    constexpr int kTries = 8;
    mPlacement = place;
    mPlacementTries = kTries;
    keepPlacement();
}

// A window manager adds or takes away its frame after the border changes, and SDL places the
// window by the frame it last knew of: the window is sent again once it has moved, until it is
// where it was sent.
void WindowView::keepPlacement() {
    if (!mPlacement) {
        return;
    }
    SDL_Window* window = mWindow.get();
    SDL_Rect now{};
    SDL_GetWindowPosition(window, &now.x, &now.y);
    SDL_GetWindowSize(window, &now.w, &now.h);
    const SDL_Rect& want = *mPlacement;
    // A match uses up no try. Otherwise the count runs from 8 down to 0 over eight sends, and a
    // ninth mismatch gives up, so a window manager that insists on its own place cannot keep this
    // going forever.
    if (SDL_RectEquals(&now, &want) || mPlacementTries-- <= 0) {
        // Clearing the target leaves later moves by the player alone. `want` refers into
        // mPlacement and must not be used after this.
        mPlacement.reset();
        return;
    }
    SDL_SetWindowSize(window, want.w, want.h);
    SDL_SetWindowPosition(window, want.x, want.y);
}

void WindowView::pollEvents() {
    SDL_Event event;
    // Empties the queue, so input that piled up during a slow frame is handled in one go and in
    // order.
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
}

void WindowView::handleEvent(const SDL_Event& event) {
    // Window coordinates to frame pixels (they differ on high-density screens).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(mWindow.get(), &windowW, &windowH);
    const Size frame = getFrameSize();
    auto mouseToDesign = [&](int x, int y) {
        // In a 450x800 window with a 900x1600 frame, the mouse at (100, 200) is frame pixel (200,
        // 400), which frameToDesign() then maps.
        return frameToDesign(
            {float(x) * frame.width / float(windowW), float(y) * frame.height / float(windowH)});
    };
    // SDL gives finger positions as fractions of the window, so they scale straight to the frame
    // without the window's size.
    auto fingerToDesign = [&](float x, float y) {
        return frameToDesign({x * frame.width, y * frame.height});
    };

    switch (event.type) {
    case SDL_QUIT:
        mCloseRequested = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        handleKey(event.key, true);
        break;
    case SDL_KEYUP:
        handleKey(event.key, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mMouseDown = true;
            mLastMouse = mouseToDesign(event.button.x, event.button.y);
            dispatcher().dispatchTouch(TouchPhase::Began, kMouseTouchId, mLastMouse);
        }
        break;
    case SDL_MOUSEMOTION:
        // A mouse moving with no button held is no touch, so it is dropped here.
        if (event.motion.which != SDL_TOUCH_MOUSEID && mMouseDown) {
            mLastMouse = mouseToDesign(event.motion.x, event.motion.y);
            dispatcher().dispatchTouch(TouchPhase::Moved, kMouseTouchId, mLastMouse);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release without a known press is ignored. This happens when losing the focus has
        // already cancelled the touch, which must not end a second time.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mMouseDown) {
            mMouseDown = false;
            dispatcher().dispatchTouch(TouchPhase::Ended, kMouseTouchId,
                                       mouseToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // preciseY keeps a touchpad's fractions of a notch. A notch turned away from the player is
        // positive and drags the content down, as a finger moving down would (y runs up).
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        // One notch away from the player gives -120. With a flipped direction SDL reports that
        // same turn as -1, and the sign change above brings it to -120 as well.
        dispatcher().dispatchWheel(mouseToDesign(x, y), -notches * kWheelNotch);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            break; // made up from the mouse, which is handled above
        }
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
        // Finger ids start above the mouse's id.
        const int id = int(event.tfinger.fingerId % 1000000) + 1;
        // Finger 0 becomes touch 1 and finger 7 touch 8, which leaves 0 to the mouse. The
        // remainder keeps a large 64-bit id within an int.
        dispatcher().dispatchTouch(phase, id, fingerToDesign(event.tfinger.x, event.tfinger.y));
        break;
    }
    default:
        break;
    }
}

void WindowView::handleWindowEvent(const SDL_WindowEvent& event) {
    Application* app = Application::getInstance();
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        // The mapping is renewed first, for the size the window has now; keepPlacement() may then
        // ask for another, which brings its own event.
        refreshFrameSize();
        keepPlacement();
        break;
    case SDL_WINDOWEVENT_MOVED:
        keepPlacement();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The button may come up in another window: the finger is gone.
        if (mMouseDown) {
            mMouseDown = false;
            // A focus event carries no position, so the cancel goes to the last place the mouse
            // was seen while held.
            dispatcher().dispatchTouch(TouchPhase::Cancelled, kMouseTouchId, mLastMouse);
        }
        mUnfocused = true;
        followForeground(app);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        mUnfocused = false;
        followForeground(app);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        mMinimised = true;
        followForeground(app);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window may come back maximised rather than restored, so either event ends the
    // minimised state.
    case SDL_WINDOWEVENT_MAXIMIZED:
        mMinimised = false;
        followForeground(app);
        break;
    default:
        break;
    }
}

// The player is elsewhere while the window is minimised or another window has the focus: that is a
// phone's background. Each change is told once.
void WindowView::followForeground(Application* app) {
    // Both flags must be clear to count as foreground. Minimising and then losing the focus gives
    // one call to the background; being restored without the focus gives none until the focus
    // returns.
    const bool background = mMinimised || mUnfocused;
    if (background == mInBackground) {
        return;
    }
    // Recorded even when there is no Application, so the state stays true to the window.
    mInBackground = background;
    if (app == nullptr) {
        return;
    }
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

void WindowView::handleKey(const SDL_KeyboardEvent& event, bool pressed) {
    if (event.keysym.sym == SDLK_F11) {
        // Holding F11 sends repeated presses, which would flip the window back and forth.
        if (pressed && !event.repeat) {
            toggleFullscreen();
        }
        return; // the window's own key: not for the game
    }
    // The game hears of a held key once, when it goes down, and again when it is released.
    if (pressed && event.repeat) {
        return;
    }
    dispatcher().dispatchKey(toKeyCode(event.keysym.sym), pressed);
}

void WindowView::present() {
    SDL_RenderPresent(mSdlRenderer.get());
}

// Gives an empty pointer when the surface cannot be made or the pixels cannot be read, so callers
// must test it. RGBA32 means the bytes lie as R, G, B, A in memory on any processor, the order in
// which the PNG writer takes them.
SurfacePtr WindowView::readFrame() {
    const Size frame = getFrameSize();
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, int(frame.width), int(frame.height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return surface;
    }
    if (SDL_RenderReadPixels(mSdlRenderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        log("WindowView: cannot read the frame: %s", SDL_GetError());
        surface.reset();
    }
    return surface;
}

Color4B WindowView::readPixel(int x, int y) {
    const SDL_Rect rect{x, y, 1, 1};
    // Opaque black is the answer when SDL writes nothing, as for a pixel outside the frame.
    uint8_t p[4] = {0, 0, 0, 255};
    SDL_RenderReadPixels(mSdlRenderer.get(), &rect, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

bool WindowView::saveScreenshot(const std::string& file) {
    // Draws the scene anew, so the picture shows its present state.
    Director::getInstance()->drawScene();
    SurfacePtr frame = readFrame();
    if (!frame) {
        log("WindowView: cannot write %s: %s", file.c_str(), SDL_GetError());
        return false;
    }
    std::string error;
    // The pitch goes along because a surface's rows may be padded beyond four bytes per pixel.
    if (!PngFile::writeRgba(file, static_cast<const uint8_t*>(frame->pixels), frame->w, frame->h, frame->pitch,
                            error)) {
        log("WindowView: cannot write %s: %s", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
