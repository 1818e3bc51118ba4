// BrowserView: canvas, backing-store size and the page's input.
#include "host/web/BrowserView.h"

#include <emscripten/html5.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"

namespace web {
namespace {

engine::TouchPhase toTouchPhase(BrowserView::Phase phase) {
    switch (phase) {
    case BrowserView::Phase::Down:
        return engine::TouchPhase::Began;
    case BrowserView::Phase::Move:
        return engine::TouchPhase::Moved;
    case BrowserView::Phase::Up:
        return engine::TouchPhase::Ended;
    case BrowserView::Phase::Cancel:
        break;
    }
    return engine::TouchPhase::Cancelled;
}

// SDL listens to the canvas and the window itself; the page's own listeners take the input, so
// SDL's are removed (they would also cancel events the browser does not let cancel).
void removeSdlInputListeners() {
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, 0, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, 0, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
}

} // namespace

BrowserView* BrowserView::create(int width, int height) {
    BrowserView* view = new BrowserView();
    if (!view->initWithSize(width, height)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool BrowserView::initWithSize(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log("BrowserView: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // Without SDL's resizable and high-density flags SDL leaves the canvas's CSS size to the page
    // and its backing store to resizeBackingStore().
    mWindow.reset(SDL_CreateWindow("Popcomb", 0, 0, width, height, 0));
    if (!mWindow) {
        engine::log("BrowserView: cannot create the canvas: %s", SDL_GetError());
        return false;
    }
    // SDL's renderer draws flat triangles in order and never tests depth, so the WebGL drawing buffer
    // gets no depth buffer (SDL asks for one by default): the phone keeps its memory, and the browser
    // need not clear it each frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    mSdlRenderer.reset(SDL_CreateRenderer(mWindow.get(), -1, 0));
    if (!mSdlRenderer) {
        engine::log("BrowserView: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    attachRenderer(mSdlRenderer.get());
    setFrameSize(float(width), float(height));
    removeSdlInputListeners();
    return true;
}

BrowserView::~BrowserView() {
    detachRenderer();
    mSdlRenderer.reset();
    mWindow.reset();
}

void BrowserView::resizeBackingStore(int width, int height) {
    SDL_SetWindowSize(mWindow.get(), width, height);
    setFrameSize(float(width), float(height));
}

void BrowserView::queuePointer(Phase phase, int pointerId, float fx, float fy) {
    mQueue.push_back({phase, pointerId, fx, fy, false});
}

void BrowserView::queueBackKey() {
    mQueue.push_back({Phase::Up, 0, 0.0f, 0.0f, true});
}

void BrowserView::pollEvents() {
    // SDL's own events (the page's events that SDL still listens to) are not used: dropped unread,
    // without pumping (which in the browser only adds SDL's end-of-poll marker).
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    while (!mQueue.empty()) {
        const PointerEvent event = mQueue.front();
        mQueue.pop_front();
        deliver(event);
    }
}

void BrowserView::deliver(const PointerEvent& event) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (event.backKey) {
        dispatcher->dispatchKey(engine::KeyCode::Back, true);
        dispatcher->dispatchKey(engine::KeyCode::Back, false);
        return;
    }
    if (event.phase == Phase::Down) {
        if (mPointerDown)
            return;
        mPointerDown = true;
        mDrivingPointer = event.pointerId;
    } else if (!mPointerDown || event.pointerId != mDrivingPointer) {
        return;
    }
    if (event.phase == Phase::Up || event.phase == Phase::Cancel)
        mPointerDown = false;
    const engine::Size frame = getFrameSize();
    const engine::Vec2 point = frameToDesign({event.fx * frame.width, event.fy * frame.height});
    // The game sees a single touch, whichever finger drives.
    dispatcher->dispatchTouch(toTouchPhase(event.phase), 0, point);
}

// The browser shows the canvas once the animation frame's callback returns; SDL's swap would only ask
// whether the context is lost. Its queue (of target switches) is run, so it does not grow.
void BrowserView::present() {
    SDL_RenderFlush(mSdlRenderer.get());
}

engine::Color4B BrowserView::readPixel(int x, int y) {
    const SDL_Rect rect{x, y, 1, 1};
    uint8_t p[4] = {0, 0, 0, 255};
    SDL_RenderReadPixels(mSdlRenderer.get(), &rect, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

bool BrowserView::saveScreenshot(const std::string& file) {
    engine::log("BrowserView: no screenshot file in the browser (%s); the page captures the canvas",
                file.c_str());
    return false;
}

} // namespace web
