// Node: the element of the scene graph (transform, children, actions, timers, drawing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"
#include "engine/director/SchedulerConstants.h"

namespace engine {

class Action;
class Renderer;

// Positions are in the parent's space (design points, y up); the anchor point is a fraction of the
// content size that sits at the position and that scale and rotation turn around. Rotation is in
// degrees, clockwise.
//
// Lifetime: addChild retains the child, removal releases it. Removing with cleanup also stops the
// actions and timers of the removed subtree. Children may be added or removed from any callback,
// also while the parent is being walked.
//
// Running: a node is running while it is in the running scene. Actions and timers of a node that
// is not running wait, and start (or continue) when it enters; pause()/resume() hold them on top of
// that. Overrides of onEnter() call the base first; overrides of onExit() call the base last.
class Node : public RefCounted {
public:
    static Node* create();
    virtual bool init();

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (local z ascending, ties in insertion order).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }

    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

    // --- transform
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return mPosition; }
    void setPositionX(float x) { setPosition(Vec2{x, mPosition.y}); }
    void setPositionY(float y) { setPosition(Vec2{mPosition.x, y}); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    // The anchor in points of the content.
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    void setRotation(float degrees);
    float getRotation() const { return mRotation; }

    virtual void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    virtual void setOpacity(uint8_t opacity) { mOpacity = opacity; }
    uint8_t getOpacity() const { return mOpacity; }
    // When on, children draw with their opacity multiplied by this node's (default off).
    void setCascadeOpacityEnabled(bool enabled) { mCascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    virtual void setColor(const Color3B& color) { mColor = color; }
    const Color3B& getColor() const { return mColor; }

    // --- spaces
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle mapped into the parent's space.
    Rect getBoundingBox() const;

    // --- lifecycle
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return mRunning; }
    // Stops the actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- actions (the node does not own them; the Director's ActionManager does)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (keyed per node; scheduling an existing key only changes its interval)
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // `repeat` counts the runs after the first (kRepeatForever: no end); the first run comes after `delay`.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Holds this node's actions and timers (not its children's) until resume().
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }

    // --- drawing
    // Draws this node alone. `world` maps the content space to world points; `displayedOpacity` is
    // the opacity to draw with (own opacity, times the parents' when they cascade).
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity);
    // Draws the subtree: children with z < 0, this node, children with z >= 0; an invisible node
    // skips its whole subtree.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                       bool parentCascades);
    // Calls `fn` on every node of the subtree in draw order, visible or not (touch priority uses it).
    void walkDrawOrder(const std::function<void(Node*)>& fn);

    Node();
    ~Node() override;

protected:
    // The children in their sorted order; subclasses may iterate it.
    void sortChildrenIfNeeded() const;

private:
    AffineTransform computeNodeToParentTransform() const;

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    bool isHeld() const { return !mRunning || mPaused; }

    Node* mParent = nullptr;
    mutable std::vector<Node*> mChildren;
    mutable bool mChildrenDirty = false;
    int mLocalZOrder = 0;
    unsigned long long mOrderOfArrival = 0;
    int mTag = -1;
    std::string mName;
    void* mUserData = nullptr;

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    Size mContentSize;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    // getNodeToParentTransform() of the current position, anchor, size, scale and rotation; each
    // of their setters marks it for recomputing.
    mutable AffineTransform mLocalTransform;
    mutable bool mLocalTransformDirty = true;
    bool mVisible = true;
    uint8_t mOpacity = 255;
    bool mCascadeOpacity = false;
    Color3B mColor = Color3B::WHITE;

    bool mRunning = false;
    bool mPaused = false;
};

} // namespace engine
