// WebRunner: the game's life in the page: launch, the animation-frame loop, the page's events.
#pragma once

#include "engine/director/FrameLoop.h"
#include "host/common/CommandLine.h"
#include "host/common/InputScript.h"

namespace engine {
class Application;
}

namespace web {

class BrowserView;

// The browser calls tick() once per animation frame. A replay (--headless, which the page passes
// with a scripted input) runs as a headless desktop run does: one logic step per frame on the
// simulated clock, without sound, so both give the same game; otherwise the game runs in real time
// (at most engine::FrameLoop::kMaxStepsPerFrame steps per frame). The loop stops when the Director ends or
// --frames is reached; the page is told either way.
class WebRunner {
public:
    WebRunner(const host::Options& options, host::InputScript input, engine::Application& delegate);

    // Creates the view, launches the game and hands frame() to the browser. Returns at once.
    bool start(int width, int height);

    BrowserView* view() const { return mView; }
    // A new canvas backing store: the view follows and the fit rule is chosen again.
    void resize(int width, int height);
    void enterBackground();
    void enterForeground();

    static WebRunner* current();
    // A replay may run up to `frames` frames per animation frame (as many as fit in a display
    // frame's time); the game is the same, only sooner. Ignored outside replays.
    static void setReplayFramesPerTick(int frames);

private:
    static void frameCallback(void* runner);
    void tick();
    void frame();
    void stop(const char* reason);
    bool isReplay() const;
    void reportSceneChange();

    const host::Options mOptions;
    host::InputScript mInput;
    engine::Application& mDelegate;
    engine::FrameLoop mFrameLoop;
    BrowserView* mView = nullptr;
    long mFrame = 0;
    bool mInBackground = false;
    const void* mLastScene = nullptr;
    int mSceneChanges = 0;
};

} // namespace web
