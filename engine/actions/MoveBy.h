// MoveBy: moves the target by a vector over a duration. Each step adds only its own share of the
// vector to wherever the target is now, so moves that overlap on one node add up, and a position
// set from outside during the move is kept.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& delta);

    Vec2 mDelta;
    // The start, carried along by whatever else moved the target since the previous step.
    Vec2 mStart;
    // Where the previous step left the target.
    Vec2 mLast;
};

} // namespace engine
