// HeadlessHarness: a headless Director for tests: frames at 1/60 s, injected input, pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Vec2.h"
#include "engine/director/KeyCode.h"
#include "engine/platform/ResolutionPolicy.h"

namespace engine {

class HeadlessView;
class Scene;

namespace testing {

// Sets up the Director on a headless view of frameW x frameH pixels with the 720 x 1280 design
// resolution (ExactFit unless told otherwise), silent audio on the simulated clock, and captures
// the log. The destructor ends the Director and drains everything, so the next test starts clean.
// One harness at a time.
class HeadlessHarness {
public:
    explicit HeadlessHarness(int frameW = 720, int frameH = 1280,
                             ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    // Runs the scene from the next frame on (runWithScene or replaceScene as needed).
    void run(Scene* scene);
    // Runs `frames` frames of 1/60 s.
    void step(int frames = 1);

    // Touch injection in design points (one finger, id 0), delivered at once.
    void touchDown(const Vec2& design);
    void touchMove(const Vec2& design);
    void touchUp(const Vec2& design);
    // Down and up at the same point.
    void tap(const Vec2& design);
    // A touch at a frame pixel (origin top-left), mapped through the view like a real one.
    void touchDownAtFramePixel(const Vec2& pixel);
    void touchUpAtFramePixel(const Vec2& pixel);
    // Pressed then released.
    void key(KeyCode code);

    // Draws the running scene now.
    void render();
    // The colour at a design point of the last drawn frame.
    Color4B pixelAt(int x, int y);
    // The colour at a frame pixel (origin top-left).
    Color4B framePixelAt(int x, int y);
    bool saveScreenshot(const std::string& file);

    const std::vector<std::string>& log() const { return mLog.lines(); }
    bool logContains(const std::string& text) const { return mLog.contains(text); }
    // Forgets the lines captured so far (long runs would otherwise keep them all).
    void clearLog() { mLog.clear(); }
    HeadlessView& view() { return *mView; }

private:
    LogCapture mLog;
    HeadlessView* mView;
};

} // namespace testing
} // namespace engine
