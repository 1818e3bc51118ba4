// Sequence: runs finite actions one after the other.
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"
#include <algorithm>

namespace engine {

// Plays retained children in order by comparing elapsed time with their cumulative end times.
// Update starts, advances and stops the current child, then goes on to the next while time allows,
// so one call may pass through several.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0.0f) {
    double end = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            continue;
        }
        action->retain();
        mActions.push_back(action);
        end += double(action->getDuration());
        // Pushed together with the action, so both vectors share one index; skipped nulls leave no
        // gap.
        mEnds.push_back(end);
    }
    // Summed in double and narrowed once, which limits rounding over many children.
    mDuration = float(end);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : mActions) {
        action->release();
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* sequence = new Sequence(actions);
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : mActions) {
        copies.push_back(action->clone());
    }
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // A partial reverse would be wrong, so one failure gives up the whole.
        if (!r) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    mCurrentStarted = false;
}

void Sequence::stop() {
    // The index equals the size once all children are done, hence the bounds test before the
    // lookup.
    if (mCurrentStarted && mCurrent < mActions.size() && mActions[mCurrent]->getTarget()) {
        mActions[mCurrent]->stop();
    }
    mCurrentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = double(t) * double(mDuration);
    while (mTarget && mCurrent < mActions.size()) {
        FiniteTimeAction* child = mActions[mCurrent];
        if (!mCurrentStarted) {
            child->startWithTarget(mTarget);
            mCurrentStarted = true;
        }
        // Durations 1, 0 and 2 give ends 1, 1 and 3; at now = 1.5 the first two finish and the
        // third gets 0.25.
        const double start = mCurrent == 0 ? 0.0 : mEnds[mCurrent - 1];
        const double end = mEnds[mCurrent];
        // An instant child has end equal to start and, once its moment is reached, skips this
        // division.
        if (now + kTimeEpsilon < end) {
            child->update(float((now - start) / (end - start)));
            return;
        }
        child->update(1.0f);
        if (!mTarget) {
            return; // the child stopped the sequence (or removed the target)
        }
        // Stopped before the index moves on, so the next loop starts the following child afresh.
        child->stop();
        mCurrentStarted = false;
        ++mCurrent;
    }
}

} // namespace engine
