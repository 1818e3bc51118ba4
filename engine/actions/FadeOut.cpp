// FadeOut: fades the target to transparent.
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

// Fixes the end opacity of FadeTo at 0 and inherits the animation; reverse fades to 255, not to
// the opacity held before.
FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(mDuration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(mDuration);
}

} // namespace engine
