// ScrollView: dragging, gliding, springing back and clipping.
#include "engine/scene/ScrollView.h"
#include "engine/base/StableMath.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/MoveTo.h"
#include "engine/director/Director.h"
#include "engine/director/Event.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/EventListenerWheel.h"
#include "engine/director/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ScrollViewDelegate.h"

namespace engine {

namespace {
// Marks the animated offset move on the container, so that stopMotion() can cancel it and the
// animate timer can tell when it has finished.
constexpr int kOffsetActionTag = 0x5C011;
constexpr const char* kGlideKey = "engine.ScrollView.glide";
constexpr const char* kAnimateKey = "engine.ScrollView.animate";
constexpr const char* kTrackKey = "engine.ScrollView.track";
// Per 1/60 s frame: the glide keeps 95 % of its speed, past an end only 60 %.
constexpr float kFriction = 0.95f;
constexpr float kOverrunFriction = 0.6f;
// In points per second; a glide slower than this ends.
constexpr float kStopSpeed = 30.0f;
} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// The listeners may still be null, because create() also deletes a view whose init failed before
// making them. The container is a child, so it is not released here.
ScrollView::~ScrollView() {
    if (mListener)
        mListener->release();
    if (mWheelListener)
        mWheelListener->release();
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init())
        return false;
    mViewSize = viewSize;
    mContainer = container ? container : Node::create();
    mContainer->setAnchorPoint(Vec2());
    mContainer->setPosition(Vec2());
    addChild(mContainer);
    setAnchorPoint(Vec2());
    // Runs after mContainer is set, so the override passes the size on to the container as well.
    // Without a given container the content starts as large as the view.
    setContentSize(container ? container->getContentSize() : viewSize);

    mListener = EventListenerTouchOneByOne::create();
    // This reference keeps the listener alive while the view is outside the running scene;
    // onEnter() registers it and onExit() removes it, possibly many times.
    mListener->retain();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    mListener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    mListener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    mListener->onTouchCancelled = [this](Touch* touch, Event*) { touchEnded(touch); };
    mWheelListener = EventListenerWheel::create();
    mWheelListener->retain();
    mWheelListener->onWheel = [this](const Vec2& location, float drag, Event* event) {
        wheeled(location, drag, event);
    };
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(mListener, this);
    dispatcher->addEventListenerWithSceneGraphPriority(mWheelListener, this);
}

void ScrollView::onExit() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(mListener);
    dispatcher->removeEventListener(mWheelListener);
    // Forgets a touch in progress; with mTouching left on, touchBegan() would refuse every touch
    // after the view enters again.
    mTouching = mDragging = false;
    Node::onExit();
}

void ScrollView::setViewSize(const Size& size) {
    mViewSize = size;
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (mContainer)
        mContainer->setContentSize(size);
}

// Switching off in mid-drag drops the touch: its later move and end events return early, so
// neither a tap nor a glide follows.
void ScrollView::setTouchEnabled(bool enabled) {
    mTouchEnabled = enabled;
    if (!enabled)
        mTouching = mDragging = false;
}

Vec2 ScrollView::getContentOffset() const {
    return mContainer->getPosition();
}

// Counts the container's vertical scale. A view 400 high over content 1000 high gives -600; over
// content 300 high it gives 100.
Vec2 ScrollView::minContainerOffset() const {
    return Vec2(0, mViewSize.height - getContentSize().height * mContainer->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2();
}

// Content shorter than the view rests with its top at the view's top.
float ScrollView::clampedOffsetY(float y) const {
    const float low = minContainerOffset().y;
    // For short content low is above 0 (100 in a 400 view over 300), so high is raised to it. This
    // keeps low <= high, as std::clamp requires, and leaves 100 as the only resting offset.
    const float high = std::max(low, maxContainerOffset().y);
    return std::clamp(y, low, high);
}

// Ignores offset.x. A bounceable view accepts a y beyond the ends and stays there; otherwise y is
// clamped first.
void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    stopMotion();
    const float y = mBounceable ? offset.y : clampedOffsetY(offset.y);
    if (!animated) {
        moveContainerTo(y);
        return;
    }
    Action* move = MoveTo::create(kBounceDuration, Vec2(0, y));
    move->setTag(kOffsetActionTag);
    mContainer->runAction(move);
    // The action moves the container directly, bypassing moveContainerTo(), so this timer does the
    // reporting. It reports before checking for the action, so the final position is reported too.
    schedule(
        [this](float) {
            contentOffsetChanged();
            if (!mContainer->getActionByTag(kOffsetActionTag))
                unschedule(kAnimateKey);
        },
        0.0f, kAnimateKey);
}

bool ScrollView::isDecelerating() const {
    return isScheduled(kGlideKey) || isScheduled(kAnimateKey);
}

void ScrollView::moveContainerTo(float y) {
    mContainer->setPosition(Vec2(0, y));
    contentOffsetChanged();
}

void ScrollView::contentOffsetChanged() {
    if (mDelegate)
        mDelegate->scrollViewDidScroll(this);
}

// Called before any new motion starts, so that an old glide or animated move does not pull against
// it.
void ScrollView::stopMotion() {
    unschedule(kGlideKey);
    unschedule(kAnimateKey);
    mContainer->stopActionByTag(kOffsetActionTag);
}

bool ScrollView::isShownAndInside(const Vec2& world) const {
    // Hiding any ancestor hides this view, so the whole parent chain has to be visible.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    const Vec2 local = convertToNodeSpace(world);
    // Tests the view size, since getContentSize() is the size of the content and may reach far
    // outside the window.
    return Rect(Vec2(), mViewSize).containsPoint(local);
}

void ScrollView::wheeled(const Vec2& location, float drag, Event* event) {
    // A finger on the content keeps it; the wheel waits.
    if (!mTouchEnabled || mTouching || !isShownAndInside(location))
        return;
    event->stopPropagation();
    stopMotion();
    // Clamped even when the view is bounceable, so the wheel needs no spring back.
    moveContainerTo(clampedOffsetY(mContainer->getPositionY() + drag));
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!mTouchEnabled || mTouching || !isShownAndInside(touch->getLocation()))
        return false;
    // Touching moving content catches it where it is.
    stopMotion();
    mTouching = true;
    mDragging = false;
    mVelocity = 0;
    mLastOffsetY = getContentOffset().y;
    // The release speed is the content's movement over the last frame of the drag.
    schedule(
        [this](float dt) {
            const float y = getContentOffset().y;
            // A frame in which the finger rests sets the speed to 0, so holding still before
            // release gives no glide. Moving from -100 to -90 in 0.02 s gives 500. A zero dt keeps
            // the last speed.
            if (dt > 0)
                mVelocity = (y - mLastOffsetY) / dt;
            mLastOffsetY = y;
        },
        0.0f, kTrackKey);
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!mTouching)
        return;
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    if (!mDragging) {
        if (now.distance(convertToNodeSpace(touch->getStartLocation())) <= kDragThreshold)
            return;
        mDragging = true;
    }
    // Only the step since the previous event is applied, so the content does not jump by the
    // threshold distance when dragging starts.
    float dy = now.y - convertToNodeSpace(touch->getPreviousLocation()).y;
    const float y = getContentOffset().y;
    if (!mBounceable) {
        moveContainerTo(clampedOffsetY(y + dy));
        return;
    }
    // Halves the whole step if it would land past an end: from -2, a step of 10 would reach 8,
    // beyond 0, so the content moves 5, to 3.
    if (clampedOffsetY(y + dy) != y + dy)
        dy *= 0.5f;
    moveContainerTo(y + dy);
}

void ScrollView::touchEnded(Touch* touch) {
    if (!mTouching)
        return;
    mTouching = false;
    unschedule(kTrackKey);
    if (!mDragging) {
        tapped(convertToNodeSpace(touch->getLocation()));
        return;
    }
    mDragging = false;
    // Scheduled even at zero speed, because the first glide step is what springs back content
    // released past an end.
    schedule([this](float dt) { glide(dt); }, 0.0f, kGlideKey);
}

void ScrollView::glide(float dt) {
    const float y = getContentOffset().y;
    const bool overrun = clampedOffsetY(y) != y;
    if (!mBounceable) {
        const float next = clampedOffsetY(y + mVelocity * dt);
        // If clamping changed the target, an end was reached and the speed drops to 0, ending the
        // glide below. The exponent makes friction independent of frame rate: at 1/30 s the factor
        // is 0.95 squared, about 0.90.
        mVelocity = next == y + mVelocity * dt ? mVelocity * stable::pow(kFriction, dt * 60.0f) : 0.0f;
        moveContainerTo(next);
        if (std::fabs(mVelocity) < kStopSpeed)
            unschedule(kGlideKey);
        return;
    }
    // Past an end the stronger friction brakes quickly: at 60 frames a second, 600 falls to 360,
    // 216, 130, 78, 47 and 28, stopping on the sixth step.
    mVelocity *= stable::pow(overrun ? kOverrunFriction : kFriction, dt * 60.0f);
    if (std::fabs(mVelocity) < kStopSpeed) {
        unschedule(kGlideKey);
        springBack();
        return;
    }
    moveContainerTo(y + mVelocity * dt);
}

void ScrollView::springBack() {
    const float y = getContentOffset().y;
    const float target = clampedOffsetY(y);
    // Content resting within the ends stays put, and no animation starts.
    if (target != y)
        setContentOffset(Vec2(0, target), true);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                       bool parentCascades) {
    if (!isVisible() || !mClipping) {
        Node::visit(renderer, parentWorld, parentOpacity, parentCascades);
        return;
    }
    // The clip rectangle is needed in world space; Node::visit() still gets the parent's
    // transform, not this one.
    const AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    renderer.pushClipRect(world.apply(Rect(Vec2(), mViewSize)));
    Node::visit(renderer, parentWorld, parentOpacity, parentCascades);
    renderer.popClipRect();
}

} // namespace engine
