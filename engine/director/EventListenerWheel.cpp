// EventListenerWheel: a listener that hears the mouse wheel.
#include "engine/director/EventListenerWheel.h"

namespace engine {

EventListenerWheel* EventListenerWheel::create() {
    auto* listener = new EventListenerWheel();
    listener->autorelease();
    return listener;
}

EventListenerWheel* EventListenerWheel::clone() const {
    EventListenerWheel* copy = create();
    copy->onWheel = onWheel;
    return copy;
}

} // namespace engine
