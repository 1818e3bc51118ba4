// HeadlessHarness: a headless Director for tests: frames at 1/60 s, injected input, pixels.
#include "engine/testing/HeadlessHarness.h"

#include <algorithm>
#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

// Drives the shared Director singleton by hand, so a test decides when a frame runs, when input
// arrives and when pixels are read. The constructor purges the Director before it installs a new
// view and simulated time; a scene is then handed over with run() and advanced with step(). Input
// skips the platform's own events and goes straight to the Director's dispatcher, with frame-pixel
// touches first converted to design points by the view.
constexpr int kTouchId = 0;

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

} // namespace

HeadlessHarness::HeadlessHarness(int frameW, int frameH, ResolutionPolicy policy) {
    Director* director = Director::getInstance();
    director->purge();
    mView = HeadlessView::create(frameW, frameH);
    mView->setDesignResolutionSize(720.0f, 1280.0f, policy);
    director->setOpenGLView(mView);
    director->setAnimationInterval(1.0 / 60.0);
    Clock::useSimulatedTime(true);
    // Empties the pool once setup is complete, so objects autoreleased up to this point do not
    // linger into the first frame of the test.
    AutoreleasePool::instance().drain();
}

HeadlessHarness::~HeadlessHarness() {
    Director* director = Director::getInstance();
    director->end();
    director->purge();
}

void HeadlessHarness::run(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
}

void HeadlessHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop();
    }
}

void HeadlessHarness::touchDown(const Vec2& design) {
    dispatcher().dispatchTouch(TouchPhase::Began, kTouchId, design);
}

void HeadlessHarness::touchMove(const Vec2& design) {
    dispatcher().dispatchTouch(TouchPhase::Moved, kTouchId, design);
}

void HeadlessHarness::touchUp(const Vec2& design) {
    dispatcher().dispatchTouch(TouchPhase::Ended, kTouchId, design);
}

// No frame runs between the two touches. A test that needs a frame while the finger is down must
// call touchDown(), step() and touchUp() itself.
void HeadlessHarness::tap(const Vec2& design) {
    touchDown(design);
    touchUp(design);
}

void HeadlessHarness::touchDownAtFramePixel(const Vec2& pixel) {
    touchDown(mView->frameToDesign(pixel));
}

void HeadlessHarness::touchUpAtFramePixel(const Vec2& pixel) {
    touchUp(mView->frameToDesign(pixel));
}

void HeadlessHarness::key(KeyCode code) {
    // Press and release are dispatched back to back, so no frame sees the key held.
    dispatcher().dispatchKey(code, true);
    dispatcher().dispatchKey(code, false);
}

void HeadlessHarness::render() {
    Director::getInstance()->drawScene();
}

Color4B HeadlessHarness::pixelAt(int x, int y) {
    // The frame pixel under the centre of the design pixel (x, y).
    const Vec2 frame = mView->designToFrame({float(x) + 0.5f, float(y) + 0.5f});
    const Size size = mView->getFrameSize();
    // Clamping makes a point that maps outside the frame read the nearest edge pixel. With a
    // 360-pixel-wide frame and ExactFit, design x 719 maps to 359.75, which floors to 359, the
    // last column.
    const int px = std::clamp(int(std::floor(frame.x)), 0, int(size.width) - 1);
    const int py = std::clamp(int(std::floor(frame.y)), 0, int(size.height) - 1);
    return mView->readPixel(px, py);
}

Color4B HeadlessHarness::framePixelAt(int x, int y) {
    // Unlike pixelAt(), this neither maps nor clamps, so the caller must keep x and y inside the
    // frame.
    return mView->readPixel(x, y);
}

bool HeadlessHarness::saveScreenshot(const std::string& file) {
    return mView->saveScreenshot(file);
}

} // namespace engine::testing
