// Shared set-up of the board tests: pictures made in code, level fixtures as the resource root, and a
// play scene holding a board.
#pragma once

#include <string>

#include "app/GameType.h"
#include "board/BubbleType.h"
#include "board/EProcessType.h"
#include "board/Pos.h"

class Bubble;
class BubbleMap;
class Game;
namespace engine::testing {
class HeadlessHarness;
}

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

// createGameWithBoard run by the harness until the board's first turn, which it checks.
Game* runUntilFirstTurn(engine::testing::HeadlessHarness& harness, GameType type, int level);

// A flying bubble as firing leaves it: tag 2 in the bubble layer, velocity set, update running.
Bubble* launchBubble(BubbleMap* board, BubbleType type, float x, float vx, float vy);

// The bubble in flight, or null.
Bubble* flyingBubble(BubbleMap* board);

// A bubble snapped into `cell` as a landing leaves it (placed, indexed, its cell taken), then
// resolved as an ordinary landing with nothing touched; answers what the resolution reports.
EProcessType landAndResolve(BubbleMap* board, const Pos& cell, BubbleType type);

// How often the sound effect `file` was asked to play.
int effectsPlayed(const std::string& file);

} // namespace boardtest
