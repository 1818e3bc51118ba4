// FadeIn: fades the target to full opacity.
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(mDuration);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(mDuration);
}

} // namespace engine
