// EventListenerTouchOneByOne: a listener that hears single touches.
#pragma once

#include <functional>

#include "engine/director/EventListener.h"

namespace engine {

class Event;
class Touch;

// onTouchBegan returns true to claim the touch; the claimer then hears its moved, ended and
// cancelled events. A swallowing claimer keeps the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { mSwallow = swallow; }
    bool isSwallowTouches() const { return mSwallow; }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool mSwallow = false;
};

} // namespace engine
