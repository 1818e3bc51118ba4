// Two-state switch: each completed press flips its state and picture, then calls back.
#pragma once

#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class SpriteFrame;
class Texture;
} // namespace engine

// State false shows the first pair of pictures, true the second. The hit test is the same as
// KxButton's: inside the content size and the switch's own visible flag set.
class KxChangeableButton : public engine::Sprite {
public:
    using Callback = std::function<void(KxChangeableButton*)>;

    // 1: two textures, tinted red while pressed.
    static KxChangeableButton* createKxChangableButton(engine::Texture* first, engine::Texture* second,
                                                       bool state);
    // 2: four textures.
    static KxChangeableButton* createKxChangableButton(engine::Texture* first, engine::Texture* firstPressed,
                                                       engine::Texture* second,
                                                       engine::Texture* secondPressed, bool state);
    // 3: four frames of the sprite-frame cache.
    static KxChangeableButton* createKxChangableButton(const std::string& first,
                                                       const std::string& firstPressed,
                                                       const std::string& second,
                                                       const std::string& secondPressed, bool state);

    ~KxChangeableButton() override;

    void onEnter() override;
    void onExit() override;

    bool getState() const { return _state; }
    // Shows the state's pictures without calling back.
    void setState(bool state);

    Callback _callback;

private:
    KxChangeableButton() = default;
    bool initWithState(bool state);
    void showPressedLook();
    void showNormalLook();
    void releaseListener();

    int _type = 0;
    engine::Texture* _firstTexture = nullptr;
    engine::Texture* _firstPressedTexture = nullptr;
    engine::Texture* _secondTexture = nullptr;
    engine::Texture* _secondPressedTexture = nullptr;
    engine::SpriteFrame* _firstFrame = nullptr;
    engine::SpriteFrame* _firstPressedFrame = nullptr;
    engine::SpriteFrame* _secondFrame = nullptr;
    engine::SpriteFrame* _secondPressedFrame = nullptr;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
    bool _state = false;
};
