// RotateTo: turns the target to an angle the short way round.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// On start the target's rotation is reduced into one turn (-360..360, keeping its sign), and the
// difference to the destination is folded once by 360 degrees into -180..180.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees);

    float mEnd;
    float mStart = 0.0f;
    float mDelta = 0.0f;
};

} // namespace engine
