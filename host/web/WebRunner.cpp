// WebRunner: launch, the animation-frame loop and the page's life-cycle events.
#include "host/web/WebRunner.h"

#include <emscripten.h>

#include "app/AppDelegate.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "host/web/BrowserView.h"
#include "host/web/PersistentData.h"

namespace web {
namespace {

// Runs the game from the browser's animation-frame callback. start() sets up the view, the clock
// and the delegate, then registers frameCallback(), which calls tick() and through it frame(),
// once or, in a fast replay, several times. A frame either stops the loop or delivers input, steps
// the game, reports to the page and copies written data. `running` is set only after a successful
// launch and cleared by stop(), so it also tells tick() when to leave its replay loop.
WebRunner* running = nullptr;
int replayFramesPerTick = 1;
// The share of a display frame a fast replay may take.
constexpr double kReplayTickBudgetMs = 12.0;

EM_JS(void, pageSceneChanged, (int changes), { Module.popcombSceneChanged(changes); });
EM_JS(void, pageFrameDone, (int steps, double busyMs), { Module.popcombFrameDone(steps, busyMs); });
EM_JS(void, pageStopped, (const char* reason, long frames),
      { Module.popcombStopped(UTF8ToString(reason), frames); });

} // namespace

// isReplay() reads mOptions while mFrameLoop is being built, so mOptions must stay declared before
// mFrameLoop in the class.
WebRunner::WebRunner(const host::Options& options, host::InputScript input, engine::Application& delegate)
    : mOptions(options), mInput(std::move(input)), mDelegate(delegate),
      mFrameLoop(isReplay() ? engine::FrameLoop::Pacing::OneStepPerFrame
                            : engine::FrameLoop::Pacing::RealTime) {}

WebRunner* WebRunner::current() {
    return running;
}

bool WebRunner::isReplay() const {
    return mOptions.headless;
}

bool WebRunner::start(int width, int height) {
    mDelegate.initGLContextAttrs();
    mView = BrowserView::create(width, height);
    if (mView == nullptr)
        return false;
    // A replay reads the same simulated clock as a headless desktop run.
    engine::Clock::useSimulatedTime(isReplay());
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(mView);
    if (!mDelegate.applicationDidFinishLaunching()) {
        engine::log("popcomb: the game did not start");
        return false;
    }
    running = this;
    // A rate of 0 paces the loop by requestAnimationFrame; false lets this call return, so start()
    // can report success.
    emscripten_set_main_loop_arg(&WebRunner::frameCallback, this, 0, false);
    return true;
}

void WebRunner::setReplayFramesPerTick(int frames) {
    replayFramesPerTick = frames > 1 ? frames : 1;
}

void WebRunner::frameCallback(void* runner) {
    static_cast<WebRunner*>(runner)->tick();
}

void WebRunner::tick() {
    if (!isReplay()) {
        frame();
        return;
    }
    const double start = emscripten_get_now();
    mView->setDrawsEveryFrame(replayFramesPerTick == 1);
    // The budget is tested after a frame, so a slow replay still advances by one frame per tick.
    for (int i = 0; i < replayFramesPerTick && running == this; ++i) {
        frame();
        if (emscripten_get_now() - start > kReplayTickBudgetMs)
            break;
    }
    engine::Director* director = engine::Director::getInstance();
    if (replayFramesPerTick > 1 && running == this && !director->isEnding()) {
        director->drawScene();
        mView->present();
    }
}

void WebRunner::frame() {
    engine::Director* director = engine::Director::getInstance();
    // Tested before the step: with a limit of 3, frames 0, 1 and 2 run and the fourth call stops
    // the loop.
    if (mOptions.frames && mFrame >= *mOptions.frames) {
        stop("frames");
        return;
    }
    if (director->isEnding()) {
        stop("ended");
        return;
    }
    mInput.deliverAt(mFrame);
    const double start = emscripten_get_now();
    const int steps = mFrameLoop.step(start / 1000.0);
    ++mFrame;
    pageFrameDone(steps, emscripten_get_now() - start);
    reportSceneChange();
    PersistentData::syncIfWritten();
}

void WebRunner::reportSceneChange() {
    const void* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == mLastScene)
        return;
    // Kept as an address to compare and never read through, so the scene may have been destroyed
    // since.
    mLastScene = scene;
    pageSceneChanged(++mSceneChanges);
}

void WebRunner::stop(const char* reason) {
    emscripten_cancel_main_loop();
    PersistentData::syncNow();
    running = nullptr;
    pageStopped(reason, mFrame);
}

void WebRunner::resize(int width, int height) {
    // The backing store changes first because the policy below is chosen from the view's frame
    // size.
    mView->resizeBackingStore(width, height);
    mView->setDesignResolutionSize(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight,
                                   AppDelegate::policyForFrame(mView->getFrameSize()));
}

void WebRunner::enterBackground() {
    if (mInBackground)
        return;
    mInBackground = true;
    mDelegate.applicationDidEnterBackground();
    // Comes after the delegate's handler, so that data written while going to the background is in
    // the copy.
    PersistentData::syncNow();
}

void WebRunner::enterForeground() {
    if (!mInBackground)
        return;
    mInBackground = false;
    mDelegate.applicationWillEnterForeground();
}

} // namespace web
