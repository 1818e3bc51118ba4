// AppDelegate: start-up, and the background and foreground changes.
#include "app/AppDelegate.h"

#include "engine/director/Director.h"
#include "engine/platform/View.h"
#include "engine/platform/WindowView.h"
#include "engine/scene/Scene.h"
#include "loading/Loading.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"

// Prepares the view, the resources and the first scene at launch, then stops the animation and
// saves the configuration on going to the background, and restarts the animation on return.
engine::ResolutionPolicy AppDelegate::policyForFrame(engine::Size) {
    return engine::ResolutionPolicy::ShowAll;
}

void AppDelegate::initGLContextAttrs() {
    // red, green, blue, alpha, depth, stencil
    engine::View::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    // A view the director already holds is kept; a window is made only when there is none.
    if (!view) {
        view = engine::WindowView::create("My Game");
        director->setOpenGLView(view);
    }
    // Chosen again for every later frame size (a turned or resized screen).
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, &AppDelegate::policyForFrame);

    Res::getInstance()->initRes();

    director->setDisplayStats(false);
    // In seconds, about 0.0167; the 1.0 matters, since 1 / 60 in integers is 0.
    director->setAnimationInterval(1.0 / 60);

    engine::Scene* scene = engine::Scene::create();
    // If the loading layer cannot be created, the scene still runs, only without it.
    if (Loading* loading = Loading::create()) {
        scene->addChild(loading);
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    KxConfig::getConfig()->save();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
