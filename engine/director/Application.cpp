// Application: the game's delegate: the engine calls it at launch and on background/foreground.
#include "engine/director/Application.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/View.h"
#if __has_include("engine/platform/Language.h")
#include "engine/platform/Language.h"
#define POPCOMB_HAS_LANGUAGE 1
#endif

namespace engine {
namespace {

Application* gInstance = nullptr;

// The window loop never runs more logic steps than this per drawn frame, so a stall does not
// fast-forward the game.
constexpr int kMaxStepsPerFrame = 4;

} // namespace

Application::Application() {
    gInstance = this;
}

Application::~Application() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

Application* Application::getInstance() {
    return gInstance;
}

void Application::initGLContextAttrs() {}

int Application::getCurrentLanguage() const {
#ifdef POPCOMB_HAS_LANGUAGE
    return deviceLanguage();
#else
    return 0;
#endif
}

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        log("Application: launching failed");
        Director::getInstance()->purge();
        return 1;
    }
    Director* director = Director::getInstance();
    View* view = director->getOpenGLView();
    if (!view) {
        log("Application: no view to run in");
        director->purge();
        return 1;
    }
    auto limitReached = [this, director] { return mFrameLimit && director->getTotalFrames() >= mFrameLimit; };
    if (!view->drawsEveryFrame()) {
        while (!director->isEnding() && !limitReached()) {
            director->mainLoop();
        }
        director->purge();
        return 0;
    }
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    double pending = 0.0;
    while (!director->isEnding() && !view->shouldClose() && !limitReached()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        pending += double(now - previous) / frequency;
        previous = now;
        const double interval = director->getAnimationInterval();
        int steps = int(pending / interval);
        if (steps > kMaxStepsPerFrame) {
            steps = kMaxStepsPerFrame;
            pending = 0.0;
        } else {
            pending -= steps * interval;
        }
        if (!director->isAnimating()) {
            director->mainLoopSteps(0); // keeps the window answering while in the background
            SDL_Delay(16);
            continue;
        }
        if (steps == 0) {
            SDL_Delay(1);
            continue;
        }
        director->mainLoopSteps(steps);
    }
    director->purge();
    return 0;
}

} // namespace engine
