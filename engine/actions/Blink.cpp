// Blink: toggles the target's visibility a number of times over a duration.
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink::Blink(float duration, int times) : ActionInterval(duration), mTimes(times) {}

Blink* Blink::create(float duration, int times) {
    Blink* action = new Blink(duration, times);
    action->autorelease();
    return action;
}

Blink* Blink::clone() const {
    return create(mDuration, mTimes);
}

Blink* Blink::reverse() const {
    // A finished blink leaves the visibility as it was, so there is nothing to undo.
    return clone();
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mOriginalVisible = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop(), which clears mTarget.
    if (mTarget) {
        mTarget->setVisible(mOriginalVisible);
    }
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!mTarget || mTimes <= 0) {
        return;
    }
    // At the very end the remainder would fall in a hidden phase, so the original visibility is
    // set directly.
    if (t >= 1.0f) {
        mTarget->setVisible(mOriginalVisible);
        return;
    }
    const float slice = 1.0f / float(mTimes);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1 and hides, t = 0.8 leaves 0.3 and shows.
    mTarget->setVisible(std::fmod(t, slice) > slice * 0.5f);
}

} // namespace engine
