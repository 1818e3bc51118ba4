// SceneFlow: builds the menu and help scenes the loading screens and dialogs move on to.
#pragma once

#include <string>

#include "app/GameType.h"

namespace engine {
class Layer;
class Scene;
} // namespace engine

class SceneFlow {
public:
    // Where the start-up loading screen moves on to: the main menu, or the game loading screen of the
    // level asked for on the command line.
    static engine::Scene* createSceneAfterLoading();
    // Skips the menus at start-up (the --level option); level 0 keeps them.
    static void setStartLevel(GameType type, int level);
    // Opens a shared replay at start-up (a link, its fragment, or a file's text holding either).
    static void setStartReplay(std::string link);

    // A plain scene holding the game loading screen for a world and level.
    static engine::Scene* createGameLoadingScene(GameType type, int level);
    // A plain scene holding the main menu layer.
    static engine::Scene* createMenuScene();
    // The same, opening a world's level list as soon as it is shown.
    static engine::Scene* createLevelListScene(GameType type);
    // A plain scene holding the help pages shown before a world's level.
    static engine::Scene* createHelpScene(GameType type, int level);

    // The layers themselves; null while they cannot be built.
    static engine::Layer* createMenuLayer();
    static engine::Layer* createHelpLayer(GameType type, int level);

    SceneFlow() = delete;
};
