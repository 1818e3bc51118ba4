// GameRunner: the view, the frame loop, scripted input, signals and the last screenshot.
#include "host/desktop/GameRunner.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/FrameLoop.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/MixerLibrary.h"
#include "engine/platform/TtfLibrary.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "host/desktop/FatalError.h"
#include "host/desktop/StartupTextures.h"
#include "host/desktop/WindowPlace.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace host {
namespace {

constexpr const char* kWindowTitle = "Popcomb";
constexpr double kLongestWait = 1.0 / 60.0;

volatile std::sig_atomic_t stopSignal = 0;
// A frame that never ends (say, a decoder stuck in a damaged file) must not keep the program alive
// against a stop signal: a second one ends it at once, the first one after this many seconds.
constexpr unsigned kStopGraceSeconds = 3;

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onStopSignal(int signal) {
    if (stopSignal != 0)
        endBySignal(signal);
    stopSignal = signal;
    ::alarm(kStopGraceSeconds);
}

void onGraceOver(int) {
    endBySignal(stopSignal != 0 ? static_cast<int>(stopSignal) : SIGTERM);
}

// While it lives, SIGINT and SIGTERM only ask the frame loop to stop, unless it does not.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &mPreviousInterrupt);
        sigaction(SIGTERM, &action, &mPreviousTerminate);
        action.sa_handler = onGraceOver;
        sigaction(SIGALRM, &action, &mPreviousAlarm);
    }
    ~StopSignals() {
        ::alarm(0);
        sigaction(SIGINT, &mPreviousInterrupt, nullptr);
        sigaction(SIGTERM, &mPreviousTerminate, nullptr);
        sigaction(SIGALRM, &mPreviousAlarm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool received() const { return stopSignal != 0; }

private:
    struct sigaction mPreviousInterrupt {};
    struct sigaction mPreviousTerminate {};
    struct sigaction mPreviousAlarm {};
};

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

GameRunner::GameRunner(const Options& options, InputScript input)
    : mOptions(options), mInput(std::move(input)),
      mFrameLoop(options.headless ? engine::FrameLoop::Pacing::OneStepPerFrame
                                  : engine::FrameLoop::Pacing::RealTime) {}

engine::View* GameRunner::createView() const {
    if (mOptions.headless)
        return engine::HeadlessView::create(mOptions.width, mOptions.height);
    if (!engine::WindowView::startVideo())
        return nullptr;
    const SDL_Rect place = WindowPlace::choose(mOptions, WindowPlace::defaultFile());
    // The sound library loads while the renderer starts.
    return engine::WindowView::create(kWindowTitle, place.w, place.h, place.x, place.y,
                                      [] { engine::MixerLibrary::preload(); });
}

void GameRunner::deliverInput(long frame) const {
    mInput.deliverAt(frame);
}

// Headless frames are one logic step each. A window runs as many steps as real time calls for.
void GameRunner::runFrame() {
    mStats.frameStarted();
    const int steps = mFrameLoop.step(steadySeconds());
    if (steps > 0)
        recordFrame();
    if (mOptions.headless)
        return;
    if (!engine::Director::getInstance()->isAnimating()) {
        // In the background: keep answering the window, slowly.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    } else if (steps == 0) {
        // Until the next step is due, not beyond a frame (the window keeps answering).
        const double wait = std::min(mFrameLoop.secondsUntilNextStep(steadySeconds()), kLongestWait);
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

void GameRunner::recordFrame() {
    if (!mStats.isOpen())
        return;
    const engine::Renderer::Stats& drawn = mView->getRenderer().getStats();
    mStats.frameEnded(drawn.geometryCalls, drawn.quads, drawn.pixels,
                      engine::Director::getInstance()->getRunningScene());
}

int GameRunner::run(engine::Application& delegate) {
    const StopSignals signals;
    if (!mOptions.statsFile.empty() && !mStats.open(mOptions.statsFile))
        return 1;
    // The delegate states its drawing-context attributes before any view exists.
    delegate.initGLContextAttrs();
    // The texture worker decodes while the window and its GL context are made; it starts only once
    // SDL's video runs: a thread alive during that set-up slows it (see WindowView).
    if (!mOptions.headless && engine::WindowView::startVideo())
        StartupTextures::prefetch();
    mView = createView();
    if (mView == nullptr) {
        FatalError::report("no window could be opened (try --headless)", mOptions.headless);
        return 1;
    }
    const engine::Size frame = mView->getFrameSize();
    const int largest = mView->getLargestFrameSide();
    if (frame.width > float(largest) || frame.height > float(largest)) {
        std::fprintf(stderr,
                     "popcomb: a frame of %dx%d pixels is larger than the renderer draws (%d a side)\n",
                     int(frame.width), int(frame.height), largest);
        engine::AutoreleasePool::instance().drain(); // the view, never handed on
        return 2;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(mView);
    if (!delegate.applicationDidFinishLaunching()) {
        engine::log("popcomb: the game did not start");
        finish(false);
        return 1;
    }
    // The first screen draws no text; SDL2_ttf loads beside its first frames.
    if (!mOptions.headless)
        engine::TtfLibrary::preload();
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
    mStats.finish();
    if (auto* window = dynamic_cast<engine::WindowView*>(mView))
        WindowPlace::remember(window->windowedPlace(), WindowPlace::defaultFile());
    const bool written = !screenshotWanted || mView->saveScreenshot(mOptions.screenshot);
    engine::Director::getInstance()->purge();
    // The caches live for the whole process; the program lets go of what they hold before it ends.
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::AutoreleasePool::instance().drain();
    return written;
}

} // namespace host
