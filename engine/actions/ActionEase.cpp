// ActionEase: wraps an interval action and reshapes its progress curve.
#include "engine/actions/ActionEase.h"

namespace engine {

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), mInner(inner) {
    mInner->retain();
}

ActionEase::~ActionEase() {
    mInner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    if (mInner->getTarget()) {
        mInner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    mInner->update(ease(t));
}

} // namespace engine
