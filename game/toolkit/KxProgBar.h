// Bar that fills or empties over a fixed time, then calls back once.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class ProgressTimer;
}

// Counts from creation while in the running scene. In the frame that passes the end the percentage
// is set unclamped (the progress timer draws it clamped), the update stops and the callback runs.
class KxProgBar : public engine::Node {
public:
    enum ProgressType : int { INCREASE = 1, DECREASE = 2 };
    using Callback = std::function<void(KxProgBar*)>;

    static KxProgBar* createKxProgBar(const std::string& frameName, float duration, ProgressType type);

    ~KxProgBar() override;
    void update(float dt) override;
    bool init() override;

    // A sprite of the frame behind the fill, anchor (0, 0), child of the progress timer.
    void setProgressBg(const std::string& frameName, const engine::Vec2& position);
    // Restarts counting (elapsed time is kept) and clears the pause flag.
    void startTiming();
    void endTiming();
    void initPercent(float percent);

    float getElapsed() const { return _elapsed; }

    Callback _callback;
    engine::ProgressTimer* _timer = nullptr;

private:
    KxProgBar() = default;

    std::string _frameName;
    ProgressType _type = INCREASE;
    float _duration = 0.0f;
    float _elapsed = 0.0f;

public:
    // While set the bar does not count.
    bool _paused = false;
};
