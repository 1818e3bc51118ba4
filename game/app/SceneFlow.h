// SceneFlow: builds the menu and help scenes the loading screens and dialogs move on to.
#pragma once

#include "app/GameType.h"

namespace engine {
class Layer;
class Scene;
} // namespace engine

class SceneFlow {
public:
    // A plain scene holding the main menu layer.
    static engine::Scene* createMenuScene();
    // A plain scene holding the help pages shown before a world's level.
    static engine::Scene* createHelpScene(GameType type, int level);

    // The layers themselves; null while they cannot be built.
    static engine::Layer* createMenuLayer();
    static engine::Layer* createHelpLayer(GameType type, int level);

    SceneFlow() = delete;
};
