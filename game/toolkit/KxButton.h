// Push button: calls back when a touch that began on it ends on it.
#pragma once

#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class SpriteFrame;
class Texture;
} // namespace engine

// Shows its pressed state by its own picture or tint only. A touch that begins on a visible button
// is swallowed, whatever happens to it later; the click needs the end point on the button too.
// Visibility is the button's own flag: a button inside a hidden parent still answers.
class KxButton : public engine::Sprite {
public:
    using Callback = std::function<void(KxButton*)>;

    // 1: one texture, tinted grey while pressed.
    static KxButton* createKxButton(engine::Texture* normalTexture);
    // 2: two textures.
    static KxButton* createKxButton(engine::Texture* normalTexture, engine::Texture* pressedTexture);
    // 3: two frames of the sprite-frame cache.
    static KxButton* createKxButton(const std::string& normalFrameName, const std::string& pressedFrameName);
    // 4: one frame, tinted grey while pressed.
    static KxButton* createKxButton(const std::string& frameName);

    ~KxButton() override;

    void onEnter() override;
    void onExit() override;

    void addTouchEventListener();
    // The button ignores touches until resumeTouchListener().
    void removeTouchListener();
    void resumeTouchListener();

    Callback _callback;

private:
    KxButton() = default;
    void showPressedLook();
    void showNormalLook();

    engine::Texture* _normalTexture = nullptr;
    engine::Texture* _pressedTexture = nullptr;
    engine::SpriteFrame* _normalFrame = nullptr;
    engine::SpriteFrame* _pressedFrame = nullptr;
    int _type = 0;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
