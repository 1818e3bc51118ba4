// SceneFlow: builds the scenes the loading screens move on to.
#pragma once

#include "app/GameType.h"

namespace engine {
class Scene;
}

class SceneFlow {
public:
    // A plain scene holding the main menu layer.
    static engine::Scene* createMenuScene();
    // A plain scene holding the help pages shown before the given world's first level.
    static engine::Scene* createHelpScene(GameType type);

    SceneFlow() = delete;
};
