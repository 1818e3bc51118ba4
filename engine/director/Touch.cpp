// Touch: one finger on the screen, in design points.
#include "engine/director/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& location)
    : mId(id), mLocation(location), mPrevious(location), mStart(location) {}

Touch* Touch::create(int id, const Vec2& location) {
    Touch* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    mPrevious = mLocation;
    mLocation = location;
}

} // namespace engine
