// Application: the game's delegate: the engine calls it at launch and on background/foreground.
#pragma once

namespace engine {

// Exactly one Application lives at a time (the game's subclass); the constructor registers it.
// run() calls initGLContextAttrs() and applicationDidFinishLaunching(), then runs the frame loop of
// the Director's view until Director::end() (or the frame limit), then purges the Director.
class Application {
public:
    static Application* getInstance();

    virtual void initGLContextAttrs();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The device language (see engine/platform/Language).
    int getCurrentLanguage() const;

    // Returns the process exit code: 1 when launching failed, else 0.
    int run();
    // Stops run() after this many frames (0: no limit).
    void setFrameLimit(unsigned long long frames) { mFrameLimit = frames; }

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

protected:
    Application();
    virtual ~Application();

private:
    unsigned long long mFrameLimit = 0;
};

} // namespace engine
