// Horizontally stretched nine-slice bar with KxProgBar's timing, or driven by hand with a fraction.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class NineSliceSprite;
class Texture;
} // namespace engine

// Only a one-point column in the middle of the picture stretches, so the bar is never drawn
// narrower than its picture: fractions between 0 and minRatio show the picture's own width.
// Counting starts with startTiming().
class KxProgressBar : public engine::Node {
public:
    enum ProgressType : int { INCREASE = 1, DECREASE = 2 };
    using Callback = std::function<void(KxProgressBar*)>;

    static KxProgressBar* createKxProgressBar(const std::string& frameName, const engine::Size& size);
    static KxProgressBar* createKxProgressBar(const std::string& frameName, const engine::Size& size,
                                              float duration, ProgressType type);

    ~KxProgressBar() override;
    void update(float dt) override;
    bool init() override;

    // A background under the bar, anchor (0, 0.5).
    void setProgressBg(const std::string& frameName, const engine::Vec2& position);
    void setProgressBg(engine::Texture* texture, const engine::Vec2& position);
    // Shows the fraction, clamped to [0, 1]; 0 hides the bar.
    void updateProgress(float fraction);
    // Sets the width for the fraction (visibility unchanged) and the elapsed time to match it.
    void initProgress(float fraction);
    void startTiming();
    void endTiming();
    void setPaused(bool paused);

    engine::NineSliceSprite* getBarSprite() const { return _sprite; }
    float getMinRatio() const { return _minRatio; }
    float getElapsed() const { return _elapsed; }

    Callback _callback;

private:
    KxProgressBar() = default;
    bool readFrame(const std::string& frameName, const engine::Size& size);
    void addBackground(engine::Node* background, const engine::Vec2& position);

    std::string _frameName;
    engine::Rect _frameRect;
    engine::Rect _capInsets;
    engine::Size _size;
    float _minRatio = 0.0f;
    engine::NineSliceSprite* _sprite = nullptr;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    bool _paused = false;
    ProgressType _type = static_cast<ProgressType>(0);
};
