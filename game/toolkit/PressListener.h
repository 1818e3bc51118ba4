// The touch listener of the pressable toolkit sprites.
#pragma once

#include <functional>

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
} // namespace engine

// A retained, swallowing one-by-one listener, added at scene-graph priority for the sprite, with no
// moved handler. A touch is on the sprite when it lies inside its content size and the sprite's own
// visible flag is set. One that begins on it runs `press` and is claimed; its end runs `release`
// with whether it ended on the sprite; a cancel runs `release(false)`.
engine::EventListenerTouchOneByOne* addPressListener(engine::Sprite* sprite, std::function<void()> press,
                                                     std::function<void(bool endedOnSprite)> release);
