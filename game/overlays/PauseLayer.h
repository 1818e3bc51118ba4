// PauseLayer: the modal pause dialog: music and sound switches, home, resume and replay.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// Opened over a paused director. It swallows every touch, so nothing under it reacts while it is shown.
class PauseLayer : public engine::Layer {
public:
    static PauseLayer* create();

    ~PauseLayer() override;
    void onExit() override;
    bool init() override;

private:
    PauseLayer() = default;

    void addSwitches(engine::Node* panel);
    void addButtons(engine::Node* panel);
    void swallowTouches();
    void resumeGame();
    void replayLevel();
    void goHome();

    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
};
