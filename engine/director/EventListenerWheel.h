// EventListenerWheel: a listener that hears the mouse wheel.
#pragma once

#include <functional>

#include "engine/base/Vec2.h"
#include "engine/director/EventListener.h"

namespace engine {

class Event;

// `location` is where the pointer is, `drag` the distance the wheel stands for, both in design
// points: a drag of the content by `drag` along y, as a finger would make it (a wheel turned
// towards the player drags the content up). A listener that uses it stops the event.
class EventListenerWheel : public EventListener {
public:
    static EventListenerWheel* create();

    EventListenerWheel* clone() const override;

    std::function<void(const Vec2& location, float drag, Event*)> onWheel;

private:
    EventListenerWheel() : EventListener(Type::Wheel) {}
};

} // namespace engine
