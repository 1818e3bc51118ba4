// TintTo: changes the target's colour to a value over a duration.
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Blends the target's colour, channel by channel, from the colour read at start to a fixed end
// colour. startWithTarget must come before update, because it fills mStart.
uint8_t mix(uint8_t from, uint8_t to, float t) {
    // Clamping before the cast stops overshoot from wrapping: 200 to 250 at t = 1.5 gives 275,
    // stored as 255.
    return uint8_t(std::lround(std::clamp(float(from) + (float(to) - float(from)) * t, 0.0f, 255.0f)));
}

} // namespace

TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), mEnd(color) {}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    TintTo* action = new TintTo(duration, {red, green, blue});
    action->autorelease();
    return action;
}

TintTo* TintTo::clone() const {
    return create(mDuration, mEnd.r, mEnd.g, mEnd.b);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getColor();
}

void TintTo::update(float t) {
    if (mTarget) {
        mTarget->setColor({mix(mStart.r, mEnd.r, t), mix(mStart.g, mEnd.g, t), mix(mStart.b, mEnd.b, t)});
    }
}

} // namespace engine
