// GameRunner: the view, the frame loop, scripted input, signals and the last screenshot.
#include "host/GameRunner.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace host {
namespace {

constexpr const char* kWindowTitle = "Popcomb";
// A stalled window catches up at most this many logic steps in one drawn frame.
constexpr int kMaxStepsPerFrame = 4;

// volatile sig_atomic_t is the type that a signal handler may portably write while the program
// reads it.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) {
    stopSignal = signal;
}

// While it lives, SIGINT and SIGTERM only ask the frame loop to stop.
class StopSignals {
public:
    StopSignals() {
        // Forgets a signal left over from an earlier run, which would otherwise end this one
        // before its first frame.
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &mPreviousInterrupt);
        sigaction(SIGTERM, &action, &mPreviousTerminate);
    }
    ~StopSignals() {
        // Puts back the handlers found at construction, so signals act as before once the run is
        // over.
        sigaction(SIGINT, &mPreviousInterrupt, nullptr);
        sigaction(SIGTERM, &mPreviousTerminate, nullptr);
    }
    // A copy would restore the previous handlers a second time, perhaps while the original is
    // still in use.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool received() const { return stopSignal != 0; }

private:
    struct sigaction mPreviousInterrupt {};
    struct sigaction mPreviousTerminate {};
};

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

GameRunner::GameRunner(const Options& options, InputScript input)
    : mOptions(options), mInput(std::move(input)) {}

engine::View* GameRunner::createView() const {
    if (mOptions.headless)
        return engine::HeadlessView::create(mOptions.width, mOptions.height);
    return engine::WindowView::create(kWindowTitle, mOptions.width, mOptions.height);
}

void GameRunner::deliverInput(long frame) const {
    mInput.deliverAt(frame);
}

// Headless frames are one logic step each. A window runs as many steps as real time calls for.
void GameRunner::runFrame() {
    engine::Director* director = engine::Director::getInstance();
    if (mOptions.headless) {
        director->mainLoop();
        return;
    }
    const double now = steadySeconds();
    mPendingSteps += (now - mLastFrameTime) / director->getAnimationInterval();
    mLastFrameTime = now;
    const int steps = std::min(static_cast<int>(mPendingSteps), kMaxStepsPerFrame);
    mPendingSteps = steps == kMaxStepsPerFrame ? 0.0 : mPendingSteps - steps;
    if (!director->isAnimating()) {
        // In the background: keep answering the window, slowly.
        director->mainLoopSteps(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        return;
    }
    if (steps == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    director->mainLoopSteps(steps);
}

int GameRunner::run(engine::Application& delegate) {
    const StopSignals signals;
    // The delegate states its drawing-context attributes before any view exists.
    delegate.initGLContextAttrs();
    mView = createView();
    if (mView == nullptr) {
        std::fprintf(stderr, "popcomb: no window could be opened (try --headless)\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(mView);
    if (!delegate.applicationDidFinishLaunching()) {
        engine::log("popcomb: the game did not start");
        finish(false);
        return 1;
    }
    mLastFrameTime = steadySeconds();
    for (long frame = 0; !mOptions.frames || frame < *mOptions.frames; ++frame) {
        if (signals.received() || mView->shouldClose()) {
            delegate.applicationDidEnterBackground();
            break;
        }
        if (director->isEnding())
            break;
        deliverInput(frame);
        runFrame();
    }
    return finish(!mOptions.screenshot.empty()) ? 0 : 1;
}

bool GameRunner::finish(bool screenshotWanted) {
    const bool written = !screenshotWanted || mView->saveScreenshot(mOptions.screenshot);
    engine::Director::getInstance()->purge();
    // The caches live for the whole process; the program lets go of what they hold before it ends.
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::AutoreleasePool::instance().drain();
    return written;
}

} // namespace host
