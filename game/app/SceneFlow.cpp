// SceneFlow: the menu and help scenes.
#include "app/SceneFlow.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "loading/GameLoading.h"
#include "menus/HelpLayer.h"
#include "menus/MainMenu.h"
#include "replay/ReplaySession.h"

#include <optional>

namespace {

// A null layer still gives a scene, only an empty one, so the layer factories below may fail
// without a check in their callers.
engine::Scene* sceneHolding(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

// Start-up requests, written by the two setters and read by createSceneAfterLoading(), so a setter
// has to run before that call to have an effect.
GameType startType = World1;
int startLevel = 0;
std::optional<std::string> startReplay;

} // namespace

engine::Scene* SceneFlow::createSceneAfterLoading() {
    // A replay takes precedence over a start level. The link is moved out and the optional reset
    // before opening, so a second call falls through to the level or menu choice.
    if (startReplay) {
        const std::string link = std::move(*startReplay);
        startReplay.reset();
        return ReplaySession::open(link);
    }
    // Level 3 goes to its loading screen; 0 or a negative level goes to the menu. The level is not
    // cleared, so a later call chooses it again.
    return startLevel > 0 ? createGameLoadingScene(startType, startLevel) : createMenuScene();
}

void SceneFlow::setStartReplay(std::string link) {
    startReplay = std::move(link);
}

void SceneFlow::setStartLevel(GameType type, int level) {
    startType = type;
    startLevel = level;
}

engine::Scene* SceneFlow::createGameLoadingScene(GameType type, int level) {
    return sceneHolding(GameLoading::createGameLoading(type, level));
}

engine::Scene* SceneFlow::createMenuScene() {
    // The menu is the player's own again.
    ReplaySession::finish();
    return sceneHolding(createMenuLayer());
}

engine::Scene* SceneFlow::createLevelListScene(GameType type) {
    MainMenu* menu = MainMenu::create();
    if (menu != nullptr) {
        menu->openLevelListOf(type);
    }
    return sceneHolding(menu);
}

engine::Scene* SceneFlow::createHelpScene(GameType type, int level) {
    return sceneHolding(createHelpLayer(type, level));
}

engine::Layer* SceneFlow::createMenuLayer() {
    return MainMenu::create();
}

engine::Layer* SceneFlow::createHelpLayer(GameType type, int level) {
    return HelpLayer::createHelpLayer(type, level);
}
