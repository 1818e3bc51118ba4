// EventListener: the base of touch, keyboard and wheel listeners.
#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

// A listener is registered with the EventDispatcher either with a node (scene-graph priority: it
// hears only while the node is in the running scene, topmost node first) or with a fixed priority.
class EventListener : public RefCounted {
public:
    enum class Type { TouchOneByOne, Keyboard, Wheel };

    Type getType() const { return mType; }
    // A disabled listener hears nothing.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    virtual EventListener* clone() const = 0;

    // Set by the dispatcher.
    Node* getSceneGraphNode() const { return mNode; }
    int getFixedPriority() const { return mFixedPriority; }
    bool isRegistered() const { return mRegistered; }
    void setRegistration(Node* node, int fixedPriority, bool registered) {
        mNode = node;
        mFixedPriority = fixedPriority;
        mRegistered = registered;
    }

protected:
    explicit EventListener(Type type) : mType(type) {}

private:
    Type mType;
    bool mEnabled = true;
    bool mRegistered = false;
    Node* mNode = nullptr;
    int mFixedPriority = 0;
};

} // namespace engine
