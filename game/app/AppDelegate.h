// AppDelegate: the game's application delegate; the engine calls it at launch and on background and
// foreground changes.
#pragma once

#include "engine/base/Size.h"
#include "engine/director/Application.h"
#include "engine/platform/ResolutionPolicy.h"

class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

    // The design-resolution policy for a view of this frame size (pixels): on every shape the whole
    // design area, scaled uniformly so nothing is stretched; each scene's art fills the bands left
    // above and below (or beside) it.
    static engine::ResolutionPolicy policyForFrame(engine::Size frameSize);

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
