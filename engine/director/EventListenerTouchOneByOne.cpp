// EventListenerTouchOneByOne: a listener that hears single touches.
#include "engine/director/EventListenerTouchOneByOne.h"

namespace engine {

// Makes touch listeners owned by the autorelease pool, so one that is neither retained nor
// registered goes at the next drain.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

// Registration is not copied, so the clone can be added on its own.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->mSwallow = mSwallow;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    return copy;
}

} // namespace engine
