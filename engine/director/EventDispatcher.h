// EventDispatcher: delivers touches and keys to the registered listeners.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/director/KeyCode.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Order of delivery: fixed priorities below 0 (ascending), then scene-graph listeners from the
// topmost node down (reverse draw order; several listeners of one node in the order they were
// added), then fixed priorities above 0. A scene-graph listener whose node is not in the running
// scene hears nothing. The dispatcher does not look at visibility.
//
// Listeners are retained while registered. Adding or removing listeners from a handler is safe:
// each dispatch walks a snapshot and skips listeners removed meanwhile.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that is the scene graph's place); 0 is treated as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    // Switched off, the dispatcher delivers nothing (touches in progress are forgotten).
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

    // `location` in design points. Ids tell simultaneous touches apart. A touch that begins outside
    // the design area (in a band of the frame) is delivered to no listener.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    // Ends every touch in progress as cancelled: its claimers hear onTouchCancelled, and its later
    // moves and end reach nobody (a modal layer that opens takes over the fingers already down).
    void cancelTouches();
    void dispatchKey(KeyCode code, bool pressed);

    // A tap sees every touch or key dispatched while the dispatcher is on, before any listener;
    // answering true consumes it (no listener hears it). An empty function removes the tap.
    using TouchTap = std::function<bool(TouchPhase phase, int id, const Vec2& location)>;
    using KeyTap = std::function<bool(KeyCode code, bool pressed)>;
    void setTouchTap(TouchTap tap) { mTouchTap = std::move(tap); }
    void setKeyTap(KeyTap tap) { mKeyTap = std::move(tap); }
    // As dispatchTouch and dispatchKey, passing the taps by (input played back from a record).
    void deliverTouch(TouchPhase phase, int id, const Vec2& location);
    void deliverKey(KeyCode code, bool pressed);

    size_t getListenerCount() const { return mListeners.size(); }
    // Touches currently claimed by at least one listener.
    size_t getActiveTouchCount() const { return mClaims.size(); }

private:
    struct Claim {
        Touch* touch;
        std::vector<EventListenerTouchOneByOne*> claimers;
    };

    std::vector<EventListener*> orderedListeners(int type) const;
    bool hears(const EventListener* listener) const;
    void beginTouch(int id, const Vec2& location);
    void continueTouch(TouchPhase phase, int id, const Vec2& location);
    void forgetClaims();

    std::vector<EventListener*> mListeners;
    std::map<int, Claim> mClaims;
    bool mEnabled = true;
    TouchTap mTouchTap;
    KeyTap mKeyTap;
};

} // namespace engine
