// The pressable sprites' hit test and listener.
#include "toolkit/PressListener.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/scene/Sprite.h"

#include <utility>

namespace {

// Turns touches on a sprite into press and release callbacks. Beginning and ending a touch share
// one hit test, made in the sprite's own coordinates so that its position, scale and rotation are
// accounted for.
bool isTouchOnSprite(const engine::Sprite* sprite, engine::Touch* touch) {
    const engine::Vec2 local = sprite->convertToNodeSpace(touch->getLocation());
    const engine::Rect bounds{{0.0f, 0.0f}, sprite->getContentSize()};
    return sprite->isVisible() && bounds.containsPoint(local);
}

} // namespace

engine::EventListenerTouchOneByOne* addPressListener(engine::Sprite* sprite, std::function<void()> press,
                                                     std::function<void(bool endedOnSprite)> release) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The returned pointer carries this reference, which the caller has to release.
    listener->retain();
    listener->setSwallowTouches(true);
    // The sprite is captured as a plain pointer, which does not keep it alive, so the listener
    // must not fire after the sprite is gone.
    listener->onTouchBegan = [sprite, press = std::move(press)](engine::Touch* touch, engine::Event*) {
        if (!isTouchOnSprite(sprite, touch)) {
            return false;
        }
        press();
        return true;
    };
    // The release callback is copied, not moved, because the cancel handler below needs it too.
    listener->onTouchEnded = [sprite, release](engine::Touch* touch, engine::Event*) {
        release(isTouchOnSprite(sprite, touch));
    };
    listener->onTouchCancelled = [release](engine::Touch*, engine::Event*) { release(false); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  sprite);
    return listener;
}
