// Node: the element of the scene graph (transform, children, actions, timers, drawing).
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Scheduler.h"

namespace engine {
namespace {

// Keeps a tree of retained children and walks it for drawing, entering, leaving and cleanup.
// Adding a child stamps it with this counter and marks the list dirty; the sort waits until
// something reads the order, and the stamp settles equal z values. Entering and leaving the scene
// switch the node's timers and actions on and off in the Director's Scheduler and ActionManager,
// which know the node by its pointer. Drawing passes world transform and opacity down from parent
// to child, while space conversions climb the parent chain instead.
unsigned long long gNextOrderOfArrival = 1;

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actionManager() {
    return *Director::getInstance()->getActionManager();
}

} // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : mChildren) {
        // A child may outlive this node through another reference, so its back pointer is cleared
        // before the release.
        child->mParent = nullptr;
        child->release();
    }
    mChildren.clear();
    Director* director = Director::getInstance();
    // These managers hold entries keyed by this pointer, which must go before the memory does.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

// --- hierarchy

void Node::addChild(Node* child) {
    // Reuses the z value the child already has, so a z set before the node had a parent takes
    // effect here.
    addChild(child, child ? child->mLocalZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->mTag : -1);
}

// The other overloads end here. A null child, one that still has a parent, or the node itself is
// logged and refused with nothing changed; to move a child, remove it from its old parent first.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    if (child->mParent) {
        log("Node::addChild: child already has a parent");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    child->retain();
    child->mTag = tag;
    // Set before onEnter runs, so the child can reach its parent from there.
    child->mParent = this;
    insertChild(child, localZOrder);
    // Under a node that is not running the child waits, and this node's own onEnter will enter it.
    if (mRunning) {
        child->onEnter();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = gNextOrderOfArrival++;
    mChildren.push_back(child);
    mChildrenDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->mParent != this) {
        return;
    }
    detachChild(child, cleanup);
}

// The child is still attached while onExit and cleanup run, so both can use its parent. Removal
// without cleanup leaves its actions and timers paused, ready to continue if it is added to a
// running node again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->mRunning) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit or cleanup may already have moved the child elsewhere.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return;
    }
    // Erasing keeps the order of the rest, so no new sort is needed.
    mChildren.erase(it);
    child->mParent = nullptr;
    // Comes last because it may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The callbacks below can change mChildren, so the loop runs over a copy. A child added by one
    // of them is not in the copy and stays.
    const std::vector<Node*> snapshot = mChildren;
    for (Node* child : snapshot) {
        if (child->mParent == this) {
            detachChild(child, cleanup);
        }
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (mParent) {
        // Goes through the parent's virtual removeChild, so a parent class that overrides it takes
        // part.
        mParent->removeChild(this, cleanup);
    }
}

// Searches in draw order: of two children sharing a tag, the one with the lower z is returned.
// Children added without a tag carry -1.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->mTag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->mName == name) {
            return child;
        }
    }
    return nullptr;
}

// Sorts first if needed, then returns the live list, not a copy; adding or removing children
// changes it under the caller.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return mChildren;
}

void Node::sortChildrenIfNeeded() const {
    if (!mChildrenDirty) {
        return;
    }
    // std::sort does not preserve the order of equal elements, so the arrival number decides ties.
    // Entries (z 1, arrival 5), (z 0, arrival 6), (z 1, arrival 7) end up in the order 6, 5, 7.
    std::sort(mChildren.begin(), mChildren.end(), [](const Node* l, const Node* r) {
        return l->mLocalZOrder != r->mLocalZOrder ? l->mLocalZOrder < r->mLocalZOrder
                                                  : l->mOrderOfArrival < r->mOrderOfArrival;
    });
    mChildrenDirty = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->mParent != this) {
        return;
    }
    // The arrival number is left alone: a child moved to z 5 and back to 0 regains its old place
    // among its z 0 siblings.
    child->mLocalZOrder = localZOrder;
    mChildrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    // With a parent, the change must go through it so that its list is marked for sorting.
    if (mParent) {
        mParent->reorderChild(this, z);
    } else {
        mLocalZOrder = z;
    }
}

// --- transform

void Node::setPosition(const Vec2& position) {
    mPosition = position;
    mLocalTransformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    mAnchorPoint = anchor;
    mLocalTransformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}

void Node::setContentSize(const Size& size) {
    mContentSize = size;
    // The anchor is a fraction of the size, so a new size shifts the content even when the
    // position stays the same.
    mLocalTransformDirty = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    mScaleX = scaleX;
    mScaleY = scaleY;
    mLocalTransformDirty = true;
}

void Node::setScaleX(float scaleX) {
    mScaleX = scaleX;
    mLocalTransformDirty = true;
}

void Node::setScaleY(float scaleY) {
    mScaleY = scaleY;
    mLocalTransformDirty = true;
}

void Node::setRotation(float degrees) {
    mRotation = degrees;
    mLocalTransformDirty = true;
}

// --- spaces

AffineTransform Node::getNodeToParentTransform() const {
    // Recomputes after a setter has marked the transform, and otherwise returns the stored one.
    if (mLocalTransformDirty) {
        mLocalTransform = computeNodeToParentTransform();
        mLocalTransformDirty = false;
    }
    return mLocalTransform;
}

// The steps apply in this order: anchor to the origin, scale, rotate, then move to the position,
// which makes scale and rotation turn about the anchor. For size 100 x 50, anchor (0.5, 0.5),
// scale 2 and position (200, 100), the corner (0, 0) goes to (-50, -25), then (-100, -50), then
// (100, 50).
AffineTransform Node::computeNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    if (mScaleX != 1.0f || mScaleY != 1.0f) {
        t = t.concat(AffineTransform::scale(mScaleX, mScaleY));
    }
    if (mRotation != 0.0f) {
        t = t.concat(AffineTransform::rotation(mRotation));
    }
    return t.concat(AffineTransform::translation(mPosition.x, mPosition.y));
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root on each call, since just the local transforms are cached.
    for (const Node* p = mParent; p; p = p->mParent) {
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    // Covers this node's content size alone; children reaching beyond it are not counted.
    return getNodeToParentTransform().apply(Rect{0.0f, 0.0f, mContentSize.width, mContentSize.height});
}

// --- lifecycle

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // addChild at once; the mRunning test below then keeps a child from entering twice.
    mRunning = true;
    const std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot) {
        if (child->mParent == this && !child->mRunning) {
            child->onEnter();
        }
    }
    // A node paused by pause() stays held on entering until resume() is called.
    if (!mPaused) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
    }
}

void Node::onExit() {
    // Does not touch mPaused, so a node paused by hand is still paused when it enters again.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    const std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot) {
        if (child->mParent == this && child->mRunning) {
            child->onExit();
        }
    }
    mRunning = false;
}

// Clears the subtree's actions and timers but leaves the nodes attached and their running state
// unchanged.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> snapshot = mChildren;
    for (Node* child : snapshot) {
        if (child->mParent == this) {
            child->cleanup();
        }
    }
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: action is null");
        return nullptr;
    }
    // isHeld() is true outside the running scene or while paused; the action is then added in a
    // held state, and onEnter or resume lets it go.
    actionManager().addAction(action, this, isHeld());
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleUpdate(this, priority, isHeld());
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, isHeld(), key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // No repeats after the first run, so the callback fires once after the delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::pause() {
    mPaused = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    mPaused = false;
    // Outside the running scene this just clears the flag, and the next onEnter starts the timers
    // and actions.
    if (mRunning) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
    }
}

// --- drawing

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 bool parentCascades) {
    if (!mVisible) {
        return;
    }
    const AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    // The division truncates: 128 under a cascading 128 gives 16384 / 255, so 64. The flag is the
    // direct parent's setting; when it is off, the node's own opacity is used and whatever was
    // inherited above is dropped.
    const uint8_t displayed = parentCascades ? uint8_t(unsigned(mOpacity) * parentOpacity / 255u) : mOpacity;
    sortChildrenIfNeeded();
    size_t i = 0;
    // Both loops share i, so drawing this node falls exactly between the negative z children and
    // the rest. Indexing, unlike an iterator, still works if a callback's addChild reallocates the
    // list.
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i) {
        mChildren[i]->visit(renderer, world, displayed, mCascadeOpacity);
    }
    draw(renderer, world, displayed);
    for (; i < mChildren.size(); ++i) {
        mChildren[i]->visit(renderer, world, displayed, mCascadeOpacity);
    }
}

// Must keep the same order as visit, so that what is drawn later is also reported later. Unlike
// visit, it does not test mVisible.
void Node::walkDrawOrder(const std::function<void(Node*)>& fn) {
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i) {
        mChildren[i]->walkDrawOrder(fn);
    }
    fn(this);
    for (; i < mChildren.size(); ++i) {
        mChildren[i]->walkDrawOrder(fn);
    }
}

} // namespace engine
