// Event: what a listener receives besides the touch or key itself.
#pragma once

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Wheel };

    explicit Event(Type type) : mType(type) {}

    Type getType() const { return mType; }
    // Keyboard and wheel events: later listeners do not receive it. (Touches stop by swallowing.)
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return mCurrentTarget; }
    void setCurrentTarget(Node* node) { mCurrentTarget = node; }

private:
    Type mType;
    bool mStopped = false;
    Node* mCurrentTarget = nullptr;
};

} // namespace engine
