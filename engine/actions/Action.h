// Action: something that changes a node over time, run by the ActionManager.
#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

// The ActionManager calls startWithTarget when the action begins, step(dt) once per frame while the
// target is running and not paused, and stop() when the action is done or removed. An action can
// run on one target at a time; clone() makes a fresh copy for another.
class Action : public RefCounted {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    // The action that undoes this one, or null (with a log line) where none exists.
    virtual Action* reverse() const;

    virtual void startWithTarget(Node* target);
    // Also called when the target is cleaned up; afterwards getTarget() is null.
    virtual void stop();
    virtual void step(float dt) = 0;
    // Applies progress t (0..1; eases may overshoot) to the target.
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return mTarget; }
    // The node the action was started on, kept after stop().
    Node* getOriginalTarget() const { return mOriginalTarget; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

protected:
    Action() = default;

    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = kInvalidTag;
};

} // namespace engine
