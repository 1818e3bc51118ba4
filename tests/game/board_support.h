// Shared set-up of the board tests: pictures made in code, level fixtures as the resource root, and a
// play scene holding a board.
#pragma once

#include <string>

#include "app/GameType.h"

class BubbleMap;
class Game;

namespace boardtest {

// Registers every frame the board shows, as small plain textures.
void addBoardFrames();

// Resource root = the fixtures folder (levels/world1, levels/world2, broken/), frames added.
void useFixtureResources();

// A play scene for (type, level) holding its board, registered as the running game; autoreleased.
// Throws when the scene did not build its board.
Game* createGameWithBoard(GameType type, int level);

// Frames until the opening captions have gone (2 x 1.2 s) and a little more.
constexpr int kFramesUntilFirstTurn = 150;

} // namespace boardtest
