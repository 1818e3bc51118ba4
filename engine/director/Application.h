// Application: the game's delegate: the engine calls it at launch and on background/foreground.
#pragma once

namespace engine {

// Exactly one Application lives at a time (the game's subclass); the constructor registers it. The
// program that embeds the engine runs the frame loop and calls these at the moments they name.
class Application {
public:
    static Application* getInstance();

    virtual void initGLContextAttrs();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The device language (see engine/platform/Language).
    int getCurrentLanguage() const;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

protected:
    Application();
    virtual ~Application();
};

} // namespace engine
