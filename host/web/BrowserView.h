// BrowserView: the page's canvas as the game's view; input arrives from the page's script.
#pragma once

#include <deque>

#include "engine/platform/SdlHandles.h"
#include "engine/platform/View.h"

namespace web {

// The page measures the canvas and sends touches, mouse presses and the back key (Escape, the
// browser's back gesture) through the exported functions in BrowserBridge; SDL's own input events
// are drained and dropped, so each press arrives once. One pointer drives at a time: a second
// finger, or the mouse while a finger is down, is ignored until the first one lifts or is
// cancelled. Queued input is handed to the game at the start of the next frame.
class BrowserView : public engine::View {
public:
    enum class Phase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

    // `width` x `height` is the canvas backing store in pixels. Null (and a log line) on failure.
    static BrowserView* create(int width, int height);

    void pollEvents() override;
    bool drawsEveryFrame() const override { return mDrawsEveryFrame; }
    // Off while a fast replay runs several frames in one display frame and draws only the last.
    void setDrawsEveryFrame(bool draws) { mDrawsEveryFrame = draws; }
    void present() override;
    engine::Color4B readPixel(int x, int y) override;
    bool saveScreenshot(const std::string& file) override;

    // A pointer event at a fraction (0..1) of the canvas, origin top-left.
    void queuePointer(Phase phase, int pointerId, float fx, float fy);
    void queueBackKey();
    void resizeBackingStore(int width, int height);

private:
    struct PointerEvent {
        Phase phase;
        int pointerId;
        float fx;
        float fy;
        bool backKey;
    };

    BrowserView() = default;
    ~BrowserView() override;
    bool initWithSize(int width, int height);
    void deliver(const PointerEvent& event);

    engine::WindowPtr mWindow;
    engine::RendererPtr mSdlRenderer;
    std::deque<PointerEvent> mQueue;
    // The pointer that drives, while one is down.
    bool mDrawsEveryFrame = true;
    bool mPointerDown = false;
    int mDrivingPointer = 0;
};

} // namespace web
