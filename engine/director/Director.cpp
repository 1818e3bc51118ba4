// Director: runs the frame loop and owns the running scene, the scheduler and the input.
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

// Advances the game in fixed steps and draws it. Each frame goes through mainLoopSteps, which
// swaps in a pending scene, polls input, runs logicStep as often as asked, draws and drains the
// autorelease pool. replaceScene just queues a scene; switchToPendingScene makes the change
// between steps, so a scene is not replaced in the middle of its own update.
Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach their managers.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : mScheduler(std::make_unique<Scheduler>()), mActionManager(std::make_unique<ActionManager>()),
      mEventDispatcher(std::make_unique<EventDispatcher>()) {
    // logicStep calls the scheduler and not the action manager, so this link is how actions can
    // get their time. The pointer is not owning; the director keeps both.
    mScheduler->setActionManager(mActionManager.get());
}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == mNextScene) {
        return;
    }
    // This reference keeps the scene alive while it waits; switchToPendingScene hands it on to
    // mRunningScene.
    scene->retain();
    if (mNextScene) {
        mNextScene->release();
    }
    mNextScene = scene;
}

void Director::switchToPendingScene() {
    if (!mNextScene) {
        return;
    }
    Scene* incoming = mNextScene;
    mNextScene = nullptr;
    if (mRunningScene) {
        leaveScene();
    }
    mRunningScene = incoming; // keeps the reference replaceScene took
    AudioService::instance().setLoopOwner(mRunningScene);
    mRunningScene->onEnter();
}

// The running scene exits and goes, and the looping effects it started stop with it.
void Director::leaveScene() {
    Scene* outgoing = mRunningScene;
    mRunningScene = nullptr;
    if (outgoing->isRunning()) {
        outgoing->onExit();
    }
    AudioService::instance().stopLoopsOf(outgoing);
    AudioService::instance().setLoopOwner(nullptr);
    outgoing->cleanup();
    outgoing->release();
}

void Director::end() {
    mEndRequested = true;
}

void Director::purge() {
    if (mNextScene) {
        mNextScene->release();
        mNextScene = nullptr;
    }
    if (mRunningScene) {
        leaveScene();
    }
    AutoreleasePool::instance().drain();
    mActionManager->removeAllActions();
    mScheduler->unscheduleAll();
    mEventDispatcher->removeAllEventListeners();
    mEventDispatcher->setEnabled(true);
    mEventDispatcher->setTouchTap({});
    mEventDispatcher->setKeyTap({});
    mBeforeStep = {};
    mStepScale = 1;
    AutoreleasePool::instance().drain();
    if (mView) {
        mView->release();
        mView = nullptr;
    }
    mPaused = false;
    mAnimating = true;
    mEndRequested = false;
    mTotalFrames = 0;
    mAnimationInterval = 1.0 / 60.0;
    Clock::setSimulatedFrames(0);
}

void Director::pause() {
    mPaused = true;
}

void Director::resume() {
    mPaused = false;
}

void Director::stopAnimation() {
    mAnimating = false;
}

void Director::startAnimation() {
    mAnimating = true;
}

void Director::setAnimationInterval(double seconds) {
    // Zero, negative and NaN values are ignored, because FrameLoop divides by this interval.
    if (seconds > 0.0) {
        mAnimationInterval = seconds;
    }
}

void Director::setOpenGLView(View* view) {
    if (view == mView) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (mView) {
        mView->release();
    }
    mView = view;
}

Size Director::getWinSize() const {
    return mView ? mView->getDesignResolutionSize() : Size{720.0f, 1280.0f};
}

Size Director::getVisibleSize() const {
    return mView ? mView->getFrameInDesign().size : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return mView ? mView->getFrameInDesign().origin : Vec2::ZERO;
}

void Director::mainLoop() {
    mainLoopSteps(1);
}

void Director::mainLoopSteps(int steps) {
    if (mEndRequested) {
        return;
    }
    if (mAnimating) {
        switchToPendingScene();
    }
    if (mView) {
        mView->pollEvents();
    }
    if (!mAnimating) {
        return;
    }
    // Checked before each step, so a step that calls end() cancels the remaining ones and the
    // drawing below.
    for (int i = 0; i < steps && !mEndRequested; ++i) {
        logicStep();
    }
    if (mView && mView->drawsEveryFrame() && !mEndRequested) {
        drawScene();
        mView->present();
    }
    AutoreleasePool::instance().drain();
}

void Director::logicStep() {
    switchToPendingScene();
    if (mBeforeStep) {
        const auto hook = mBeforeStep; // the hook may replace itself
        hook();
    }
    if (!mPaused) {
        mScheduler->update(getDeltaTime());
    }
    ++mTotalFrames;
    Clock::setSimulatedFrames(mTotalFrames);
}

void Director::drawScene() {
    if (!mView) {
        return;
    }
    Renderer& renderer = mView->getRenderer();
    renderer.beginFrame();
    if (mRunningScene) {
        mRunningScene->visit(renderer, AffineTransform::identity(), 255, false);
    }
    renderer.endFrame();
}

} // namespace engine
