// ScrollViewDelegate: what a scroll view tells its owner.
#pragma once

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (drags, inertia, bounces, animations, setContentOffset).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // Kept for owners that answer it; a vertical scroll view never zooms.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

} // namespace engine
