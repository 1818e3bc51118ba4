// Director: runs the frame loop and owns the running scene, the scheduler and the input.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

// One frame (mainLoop): a pending scene replacement, then the view's input events, then (unless
// paused) the scheduler with dt = the animation interval, then the drawing the view asks for, then
// the autorelease pool is drained. FrameLoop decides how many logic steps a presented frame runs
// (mainLoopSteps).
class Director {
public:
    static Director* getInstance();

    // The first scene; shown from the next frame on.
    void runWithScene(Scene* scene);
    // At the start of the next frame: the old scene leaves (onExit) and is released, then the new one
    // enters. A second call before then wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mRunningScene; }

    // Asks the loop to stop; the next frame purges the director instead of running.
    void end();
    bool isEnding() const { return mEndRequested; }
    // Leaves and releases the scenes, drops every timer, action and listener, drains the pool.
    void purge();

    // Paused: timers and actions stop, input still arrives, frames are still drawn.
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }
    // Stopped: frames do nothing but poll the view's input.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return mAnimating; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return mAnimationInterval; }
    // Kept for the game's start-up code; the desktop build draws no statistics overlay.
    void setDisplayStats(bool show) { mDisplayStats = show; }
    bool isDisplayStats() const { return mDisplayStats; }

    // The view is retained; the design resolution lives in it.
    void setOpenGLView(View* view);
    View* getOpenGLView() const { return mView; }
    // The design area.
    Size getWinSize() const;
    // What the frame shows, in design points: the design area and the bands around it.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return mScheduler.get(); }
    ActionManager* getActionManager() const { return mActionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher.get(); }

    unsigned long long getTotalFrames() const { return mTotalFrames; }

    // Runs at the start of every logic step, after a pending scene has entered and before the
    // scheduler, paused or not (input played back from a record). An empty function removes it.
    void setBeforeStep(std::function<void()> hook) { mBeforeStep = std::move(hook); }
    // Logic steps per step the frame loop would run: 0 holds the game still (input and drawing go
    // on), 2 and 4 play it faster. 1 unless changed.
    void setStepScale(int scale) { mStepScale = scale < 0 ? 0 : scale; }
    int getStepScale() const { return mStepScale; }
    float getDeltaTime() const { return float(mAnimationInterval); }

    // One frame with one logic step.
    void mainLoop();
    // One frame with `steps` logic steps (0 only polls input and draws).
    void mainLoopSteps(int steps);
    // Draws the running scene on the view now (headless views draw only when asked).
    void drawScene();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();
    friend struct std::default_delete<Director>;

    void logicStep();
    void switchToPendingScene();
    void leaveScene();

    std::unique_ptr<Scheduler> mScheduler;
    std::unique_ptr<ActionManager> mActionManager;
    std::unique_ptr<EventDispatcher> mEventDispatcher;
    View* mView = nullptr;
    Scene* mRunningScene = nullptr;
    Scene* mNextScene = nullptr;
    bool mPaused = false;
    bool mAnimating = true;
    bool mEndRequested = false;
    bool mDisplayStats = false;
    double mAnimationInterval = 1.0 / 60.0;
    unsigned long long mTotalFrames = 0;
    std::function<void()> mBeforeStep;
    int mStepScale = 1;
};

} // namespace engine
