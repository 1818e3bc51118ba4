// Invisible stopwatch node; its owner polls isTimeOut() and fires it with execute().
#pragma once

#include "engine/scene/Node.h"

#include <functional>

// Counts only while running in a scene. The timer never tests its limit itself, and firing it
// rewinds it without stopping it.
class KxTimer : public engine::Node {
public:
    using Callback = std::function<void(KxTimer*)>;

    static KxTimer* createKxTimer(float limit);

    ~KxTimer() override;
    void update(float dt) override;

    void startTimer();
    void resumeTimer();
    void pauseTimer();
    void addTime(float seconds);
    void reset();
    bool isTimeOut() const;
    // Runs the callback with this timer, then rewinds to 0.
    void execute();

    float getElapsed() const { return _elapsed; }
    bool isTimerRunning() const { return _running; }

    Callback _callback;

private:
    KxTimer() = default;

    float _elapsed = 0.0f;
    bool _running = false;
    float _limit = 0.0f;
};
