// AppDelegate: the game's application delegate; the engine calls it at launch and on background and
// foreground changes.
#pragma once

#include "engine/base/Size.h"
#include "engine/director/Application.h"
#include "engine/platform/ResolutionPolicy.h"

class AppDelegate : public engine::Application {
public:
    // Frame width / height above this (as a float, compared in double) keeps the whole design area
    // visible with bars; at or below it the design area is stretched over the screen.
    static constexpr double kShowAllAspectRatio = 0.68;
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

    // The design-resolution policy for a view of this frame size (pixels).
    static engine::ResolutionPolicy policyForFrame(engine::Size frameSize);

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
