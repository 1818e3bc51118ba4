// Touch: one finger on the screen, in design points.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public RefCounted {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }

    // Moves the touch; the previous location becomes the current one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location);

    int mId;
    Vec2 mLocation;
    Vec2 mPrevious;
    Vec2 mStart;
};

} // namespace engine
