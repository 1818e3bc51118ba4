// Spawn: runs finite actions at the same time.
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

// Runs its children side by side under one progress value. The constructor retains each non-null
// child and takes the longest duration as its own; update turns progress back into elapsed time
// and gives each child its own fraction, ending short children early. mFinished runs parallel to
// mActions, so an entry that has ended is skipped by both update and stop.
Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0.0f) {
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            continue;
        }
        action->retain();
        mActions.push_back(action);
        mDuration = std::max(mDuration, action->getDuration());
    }
    mFinished.assign(mActions.size(), false);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : mActions) {
        action->release();
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* spawn = new Spawn(actions);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : mActions) {
        copies.push_back(action->clone());
    }
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const FiniteTimeAction* action : mActions) {
        FiniteTimeAction* r = action->reverse();
        // One child without a reverse makes the whole reverse null, rather than a group with a
        // part missing.
        if (!r) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFinished.assign(mActions.size(), false);
    for (FiniteTimeAction* action : mActions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < mActions.size(); ++i) {
        if (!mFinished[i] && mActions[i]->getTarget()) {
            mActions[i]->stop();
        }
        // Marked even if nothing was stopped, so a later update skips the entry until
        // startWithTarget resets the flags.
        mFinished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // With children of 2 and 4 seconds, t = 0.5 gives now = 2: the first finishes and the second
    // gets 0.5.
    const double now = double(t) * double(mDuration);
    for (size_t i = 0; i < mActions.size() && mTarget; ++i) {
        if (mFinished[i]) {
            continue;
        }
        FiniteTimeAction* child = mActions[i];
        const double duration = double(child->getDuration());
        if (now + kTimeEpsilon < duration) {
            child->update(float(now / duration));
            continue;
        }
        child->update(1.0f);
        // The child's last update can run code that stops this action; once the target is gone,
        // the child must not be stopped again here.
        if (!mTarget) {
            return;
        }
        child->stop();
        mFinished[i] = true;
    }
}

} // namespace engine
