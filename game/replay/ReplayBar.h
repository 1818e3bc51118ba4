// ReplayBar: the thin bar over a watched replay: pause, x1 / x2 / x4 and back to the menu, and
// "Play this level" once the replay has ended. It takes every live touch and key while it shows
// (the replay's own input passes it by).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {
class TextLabel;
}

class ReplayBar : public engine::Layer {
public:
    static constexpr float kHeight = 72.0f;
    static constexpr int kZOrder = 20;

    static ReplayBar* create();

    ~ReplayBar() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Offers "Play this level".
    void showEnd();
    int getSpeed() const { return mSpeed; }
    bool isPaused() const { return mPaused; }

private:
    ReplayBar() = default;

    struct Control {
        std::string name;
        engine::Rect area;
        engine::TextLabel* label;
        std::function<void()> action;
    };

    void addControl(const std::string& name, float centreX, float width, std::function<void()> action);
    void setSpeed(int speed);
    void togglePause();
    void applyStepScale() const;
    void refreshLabels();
    bool onTouch(engine::TouchPhase phase, const engine::Vec2& point);
    const Control* controlAt(const engine::Vec2& point) const;

    std::vector<Control> mControls;
    int mSpeed = 1;
    bool mPaused = false;
    bool mEnded = false;
    const Control* mPressed = nullptr;
};
