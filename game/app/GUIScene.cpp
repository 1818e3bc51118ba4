// GUIScene: the menu scene in class form.
#include "app/GUIScene.h"

#include "app/SceneFlow.h"
#include "engine/scene/Layer.h"

GUIScene* GUIScene::createGUIScene(ELayerType layerType) {
    GUIScene* scene = new GUIScene(layerType);
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Not yet autoreleased, so a scene that failed to initialise is deleted directly.
    delete scene;
    return nullptr;
}

bool GUIScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    // Other layer types, or a menu that cannot be built, leave the scene empty but still
    // successful.
    if (mLayerType == LayerTypeMainMenu) {
        if (engine::Layer* menu = SceneFlow::createMenuLayer()) {
            addChild(menu);
        }
    }
    return true;
}
