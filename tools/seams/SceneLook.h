// SceneLook: what the seam hunter reads off the running scene: the play scene, its dialogs, and every
// button a player could touch, named by what it belongs to.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/FindInRunningScene.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class Game;
class BubbleMap;

struct ButtonSpot {
    std::string name;   // "pause", "exchange", "aim prop", "push-up prop", "revive", "WinLayer button 2", ...
    engine::Vec2 point; // design points
};

namespace SceneLook {

// The first node of the wanted class in the running scene.
template <typename Wanted> Wanted* find() {
    return engine::findInRunningScene<Wanted>();
}

// The play scene when it is the running scene.
Game* runningGame();
// The board of the running play scene, if any.
BubbleMap* runningBoard();
// The win and fail dialogs of a play scene.
int endDialogCount(Game* game);
bool hasWinDialog(Game* game);
bool hasFailDialog(Game* game);
// Every visible button of the running scene, left to right within its owner.
std::vector<ButtonSpot> buttons();
// "Ready", "Flying", ... for reports.
std::string stateName(int state);
// The class name of what the running scene shows in front ("MainMenu", "LevelLayer", "Game", ...).
std::string screenName();

} // namespace SceneLook
