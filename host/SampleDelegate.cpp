// SampleDelegate: the design resolution and the sample scene.
#include "host/SampleDelegate.h"

#include "engine/director/Director.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/View.h"
#include "engine/testing/SampleScene.h"

namespace host {

// Shows the engine's sample scene on a 720 by 1280 design area at 60 frames per second. The other
// two callbacks form a pair: going to the background stops the animation and flushes the
// preferences, coming back starts the animation again.
bool SampleDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(720.0f, 1280.0f, engine::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(engine::testing::createSampleScene());
    return true;
}

void SampleDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Preferences::instance().flush();
}

void SampleDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

} // namespace host
