// ScrollView: a vertical window onto a taller container, dragged with inertia and bounce.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class EventListenerWheel;
class ScrollViewDelegate;
class Touch;

// The view covers (0, 0, view size) of this node and clips what it shows to that rectangle. The
// container (a child, anchor (0, 0)) holds the content; its position is the content offset. As
// with the container, getContentSize()/setContentSize() are the content's size. Offset y runs
// from view height - content height (content top at the view top) up to 0 (content bottom at the
// view bottom); x stays 0.
//
// Touch: a touch that begins inside the view is claimed and swallowed; once it has moved more than
// kDragThreshold points it drags the content (against resistance beyond the ends), and the release
// leaves it gliding with the drag's speed until it stops or runs past an end, where it springs back.
// The mouse wheel over the view drags the content at once, within its ends.
class ScrollView : public Node {
public:
    enum class Direction { Vertical };
    static constexpr float kDragThreshold = 8.0f;
    static constexpr float kBounceDuration = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return mViewSize; }
    Node* getContainer() const { return mContainer; }
    void setContentSize(const Size& size) override;

    // Animated moves take kBounceDuration and report every frame to the delegate.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setDelegate(ScrollViewDelegate* delegate) { mDelegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return mDelegate; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void setBounceable(bool bounceable) { mBounceable = bounceable; }
    bool isBounceable() const { return mBounceable; }
    void setClippingToBounds(bool clipping) { mClipping = clipping; }
    bool isClippingToBounds() const { return mClipping; }
    // True while a finger drags the content (moved past the threshold).
    bool isDragging() const { return mDragging; }
    // True while the content glides or springs back after a release.
    bool isDecelerating() const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               bool parentCascades) override;

    ~ScrollView() override;

protected:
    // Every change of the offset lands here; overrides call the base, which tells the delegate.
    virtual void contentOffsetChanged();
    // A touch that ended without dragging, at a point in this node's space.
    virtual void tapped(const Vec2& local) { (void)local; }

    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void wheeled(const Vec2& location, float drag, Event* event);

private:
    bool isShownAndInside(const Vec2& world) const;
    float clampedOffsetY(float y) const;
    void moveContainerTo(float y);
    void glide(float dt);
    void springBack();
    void stopMotion();

    Size mViewSize;
    Node* mContainer = nullptr;
    ScrollViewDelegate* mDelegate = nullptr;
    EventListenerTouchOneByOne* mListener = nullptr;
    EventListenerWheel* mWheelListener = nullptr;
    Direction mDirection = Direction::Vertical;
    bool mTouchEnabled = true;
    bool mBounceable = true;
    bool mClipping = true;
    bool mTouching = false;
    bool mDragging = false;
    float mVelocity = 0; // points per second, along y
    float mLastOffsetY = 0;
};

} // namespace engine
