// SceneFlow: the menu and help scenes.
#include "app/SceneFlow.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

engine::Scene* sceneHolding(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

} // namespace

engine::Scene* SceneFlow::createMenuScene() { return sceneHolding(createMenuLayer()); }

engine::Scene* SceneFlow::createHelpScene(GameType type, int level) {
    return sceneHolding(createHelpLayer(type, level));
}

engine::Layer* SceneFlow::createMenuLayer() {
    engine::log("main menu not built yet");
    return nullptr;
}

engine::Layer* SceneFlow::createHelpLayer(GameType /*type*/, int /*level*/) {
    engine::log("help pages not built yet");
    return nullptr;
}
