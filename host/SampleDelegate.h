// SampleDelegate: an application delegate that shows the engine's sample scene.
#pragma once

#include "engine/director/Application.h"

namespace host {

// Used by popcomb until the game's own delegate is wired in.
class SampleDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace host
