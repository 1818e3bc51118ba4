// BrowserBridge: the functions the page calls into the running game.
#include <emscripten.h>

#include "host/web/BrowserView.h"
#include "host/web/WebRunner.h"

namespace {

web::BrowserView* view() {
    web::WebRunner* runner = web::WebRunner::current();
    return runner ? runner->view() : nullptr;
}

} // namespace

extern "C" {

// phase: 0 down, 1 move, 2 up, 3 cancel; (fx, fy) a fraction of the canvas, origin top-left.
EMSCRIPTEN_KEEPALIVE void popcomb_pointer(int phase, int pointerId, float fx, float fy) {
    if (web::BrowserView* target = view())
        target->queuePointer(static_cast<web::BrowserView::Phase>(phase), pointerId, fx, fy);
}

EMSCRIPTEN_KEEPALIVE void popcomb_back() {
    if (web::BrowserView* target = view())
        target->queueBackKey();
}

EMSCRIPTEN_KEEPALIVE void popcomb_resize(int width, int height) {
    if (web::WebRunner* runner = web::WebRunner::current())
        runner->resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void popcomb_visibility(int visible) {
    web::WebRunner* runner = web::WebRunner::current();
    if (runner == nullptr)
        return;
    if (visible) {
        runner->enterForeground();
    } else {
        runner->enterBackground();
    }
}

EMSCRIPTEN_KEEPALIVE void popcomb_replay_frames_per_tick(int frames) {
    web::WebRunner::setReplayFramesPerTick(frames);
}

} // extern "C"
