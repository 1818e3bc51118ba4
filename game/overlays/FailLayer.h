// FailLayer: the modal dialog of a lost level: the final score, home and replay. It runs the
// achievement rules that do not need a win.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class FailLayer : public engine::Layer {
public:
    // Null when no play scene is running.
    static FailLayer* create();

    ~FailLayer() override;
    void onExit() override;
    bool init() override;

private:
    FailLayer() = default;

    void addPanel();
    void swallowTouches();
    void goHome();
    void replayLevel();

    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
};
