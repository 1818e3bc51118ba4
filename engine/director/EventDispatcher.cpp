// EventDispatcher: delivers touches and keys to the registered listeners.
#include "engine/director/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/director/Director.h"
#include "engine/director/Event.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Holds references for the length of one dispatch, so handlers may remove anything.
class RetainedList {
public:
    // Takes its own copy of the list and a reference on each entry, so a listener removed by a
    // handler still exists when the loop reaches it and can be asked whether it is registered.
    explicit RetainedList(std::vector<EventListener*> listeners) : mListeners(std::move(listeners)) {
        for (EventListener* l : mListeners) {
            l->retain();
        }
    }
    ~RetainedList() {
        for (EventListener* l : mListeners) {
            l->release();
        }
    }
    // A copy would release the same listeners a second time without having retained them.
    RetainedList(const RetainedList&) = delete;
    RetainedList& operator=(const RetainedList&) = delete;
    const std::vector<EventListener*>& get() const { return mListeners; }

private:
    std::vector<EventListener*> mListeners;
};

} // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: listener or node is null");
        return;
    }
    // One listener holds a single node and priority, so a second registration would overwrite the
    // first and put it in the list twice.
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    listener->retain();
    listener->setRegistration(node, 0, true);
    mListeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        log("EventDispatcher: listener is null");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    listener->retain();
    // With a null node, the sign of the priority decides whether the listener comes before or
    // after the scene graph, so 0 has no place and becomes 1.
    listener->setRegistration(nullptr, priority == 0 ? 1 : priority, true);
    mListeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it == mListeners.end()) {
        return;
    }
    mListeners.erase(it);
    // The registration is cleared before the release, which may destroy the listener. A dispatch
    // still holding it in a snapshot sees isRegistered() turn false and skips it.
    listener->setRegistration(nullptr, 0, false);
    if (listener->getType() == EventListener::Type::TouchOneByOne) {
        // Touches in progress keep plain pointers to their claimers, so these must go before the
        // reference does or a later move would call a dead listener.
        for (auto& [id, claim] : mClaims) {
            std::erase(claim.claimers, static_cast<EventListenerTouchOneByOne*>(listener));
        }
    }
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first because removeEventListener erases from mListeners, which would invalidate
    // the iteration.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : mListeners) {
        if (listener->getSceneGraphNode() == node) {
            doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Claims are dropped without calling onTouchCancelled. Doing it first leaves the removals
    // below no claims to search.
    forgetClaims();
    const std::vector<EventListener*> all = mListeners;
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
}

void EventDispatcher::setEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled) {
        // Later moves and ends of these touches find no claim and are ignored, even if the
        // dispatcher is switched on again before the finger lifts.
        forgetClaims();
    }
}

void EventDispatcher::forgetClaims() {
    for (auto& [id, claim] : mClaims) {
        claim.touch->release();
    }
    mClaims.clear();
}

// A listener must be registered, enabled and, if tied to a node, have that node running.
// Dispatches ask again just before a call, since an earlier handler may have changed the answer.
bool EventDispatcher::hears(const EventListener* listener) const {
    if (!listener->isRegistered() || !listener->isEnabled()) {
        return false;
    }
    const Node* node = listener->getSceneGraphNode();
    return !node || node->isRunning();
}

// Sorts the listeners of one type that can hear now into three groups and joins them. mListeners
// is in order of registration and the sorts are stable, so equal priorities keep that order: -5,
// -1, scene graph, 1, 3.
std::vector<EventListener*> EventDispatcher::orderedListeners(int type) const {
    std::vector<EventListener*> fixedBefore, sceneGraph, fixedAfter;
    for (EventListener* listener : mListeners) {
        if (int(listener->getType()) != type || !hears(listener)) {
            continue;
        }
        if (listener->getSceneGraphNode()) {
            sceneGraph.push_back(listener);
        } else if (listener->getFixedPriority() < 0) {
            fixedBefore.push_back(listener);
        } else {
            fixedAfter.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* l, const EventListener* r) {
        return l->getFixedPriority() < r->getFixedPriority();
    };
    std::stable_sort(fixedBefore.begin(), fixedBefore.end(), byPriority);
    std::stable_sort(fixedAfter.begin(), fixedAfter.end(), byPriority);

    if (!sceneGraph.empty()) {
        // Topmost first: the reverse of the running scene's draw order.
        std::unordered_map<const Node*, int> drawIndex;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            int index = 0;
            scene->walkDrawOrder([&drawIndex, &index](Node* n) { drawIndex[n] = index++; });
        }
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                         [&drawIndex](const EventListener* l, const EventListener* r) {
                             // A higher draw index comes first: of nodes drawn 0, 1, 2, the one at
                             // 2 hears first. Listeners of one node compare equal and keep their
                             // order. A node the walk did not reach gets index 0 from operator[],
                             // so it sorts with the bottom one.
                             return drawIndex[l->getSceneGraphNode()] > drawIndex[r->getSceneGraphNode()];
                         });
    }
    std::vector<EventListener*> ordered = std::move(fixedBefore);
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), fixedAfter.begin(), fixedAfter.end());
    return ordered;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    if (!mEnabled) {
        return;
    }
    if (mTouchTap) {
        const auto tap = mTouchTap; // the tap may replace itself
        if (tap(phase, id, location)) {
            return;
        }
    }
    deliverTouch(phase, id, location);
}

void EventDispatcher::deliverTouch(TouchPhase phase, int id, const Vec2& location) {
    if (!mEnabled) {
        return;
    }
    if (phase == TouchPhase::Began) {
        // The bands around the design area show art only: a touch starting there reaches no one.
        const Size area = Director::getInstance()->getWinSize();
        if (Rect{0.0f, 0.0f, area.width, area.height}.containsPoint(location)) {
            beginTouch(id, location);
        }
    } else {
        continueTouch(phase, id, location);
    }
}

void EventDispatcher::cancelTouches() {
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, claim] : mClaims) {
        down.emplace_back(id, claim.touch->getLocation());
    }
    for (const auto& [id, location] : down) {
        continueTouch(TouchPhase::Cancelled, id, location);
    }
}

// Offers a new touch to the listeners in order and records those that accept it. Claimers are
// gathered in a local list and stored after the loop, so moved and ended events go to them alone.
void EventDispatcher::beginTouch(int id, const Vec2& location) {
    if (auto old = mClaims.find(id); old != mClaims.end()) {
        // A began without an end for the same finger: its claimers hear the old touch cancelled.
        continueTouch(TouchPhase::Cancelled, id, old->second.touch->getLocation());
    }
    Touch* touch = Touch::create(id, location);
    // This reference passes to mClaims if somebody claims the touch and is released below if
    // nobody does.
    touch->retain();
    std::vector<EventListenerTouchOneByOne*> claimers;
    RetainedList snapshot(orderedListeners(int(EventListener::Type::TouchOneByOne)));
    for (EventListener* base : snapshot.get()) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!hears(listener) || !listener->onTouchBegan || !mEnabled) {
            continue;
        }
        Event event(Event::Type::Touch);
        event.setCurrentTarget(listener->getSceneGraphNode());
        if (listener->onTouchBegan(touch, &event)) {
            claimers.push_back(listener);
            // Swallowing counts only together with a claim. A claimer that does not swallow lets
            // later listeners claim the same touch, so one touch can have several.
            if (listener->isSwallowTouches()) {
                break;
            }
        }
    }
    // A handler may have switched the dispatcher off or removed a claimer meanwhile.
    std::erase_if(claimers, [](const EventListenerTouchOneByOne* l) { return !l->isRegistered(); });
    if (claimers.empty() || !mEnabled) {
        touch->release();
        return;
    }
    mClaims[id] = {touch, std::move(claimers)};
}

// Delivers a move, end or cancel to the claimers of the touch; an id without a claim is ignored.
void EventDispatcher::continueTouch(TouchPhase phase, int id, const Vec2& location) {
    auto found = mClaims.find(id);
    if (found == mClaims.end()) {
        return;
    }
    Touch* touch = found->second.touch;
    // Keeps the touch alive through the handlers, which may drop the claim's own reference, for
    // example by switching the dispatcher off.
    touch->retain();
    touch->moveTo(location);
    // Copied because a handler that removes a listener edits the claim's list during the loop.
    std::vector<EventListener*> claimers(found->second.claimers.begin(), found->second.claimers.end());
    // An ended or cancelled touch leaves the map before its handlers run, so a handler that starts
    // a touch with the same id does not meet the old claim.
    if (phase != TouchPhase::Moved) {
        found->second.touch->release();
        mClaims.erase(found);
    }
    RetainedList snapshot(std::move(claimers));
    for (EventListener* base : snapshot.get()) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!listener->isRegistered() || !mEnabled) {
            continue;
        }
        Event event(Event::Type::Touch);
        event.setCurrentTarget(listener->getSceneGraphNode());
        const auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                              : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                           : listener->onTouchCancelled;
        if (handler) {
            const auto call = handler; // the handler may replace itself
            call(touch, &event);
        }
    }
    touch->release();
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!mEnabled) {
        return;
    }
    if (mKeyTap) {
        const auto tap = mKeyTap;
        if (tap(code, pressed)) {
            return;
        }
    }
    deliverKey(code, pressed);
}

void EventDispatcher::deliverKey(KeyCode code, bool pressed) {
    if (!mEnabled) {
        return;
    }
    RetainedList snapshot(orderedListeners(int(EventListener::Type::Keyboard)));
    Event event(Event::Type::Keyboard);
    for (EventListener* base : snapshot.get()) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!hears(listener) || !mEnabled) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            const auto call = handler;
            call(code, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

} // namespace engine
