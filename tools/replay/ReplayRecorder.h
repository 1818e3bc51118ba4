// ReplayRecorder: plays the program from its first frame the way a player would, through the menus
// and with the level bot's shots, and writes every touch as an --input script line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "levels/PlayerProfile.h"

namespace engine {
class Node;
namespace testing {
class HeadlessHarness;
}
} // namespace engine
class BubbleMap;
class Game;
class ShotPlanner;

class ReplayRecorder {
public:
    // Frames the recorder waits before each shot (a world-2 board sinks meanwhile).
    static constexpr int kThinkFrames = 20;
    // Any wait for the game longer than this means it is stuck.
    static constexpr int kMaxWaitFrames = 3600;

    // `harness` runs the program's delegate already launched; `player` chooses the shots (it fires
    // them exactly, without its aiming error); lines go to `script`.
    ReplayRecorder(engine::testing::HeadlessHarness& harness, const PlayerProfile& player, std::FILE* script);

    // Plays world 1 from level 1 until half the shots are fired, then world 2 from level 1 until
    // all are, and goes back to the main menu. False when the game got stuck on the way.
    bool play(int shots);

    long frames() const { return mFrame; }
    int wins() const { return mWins; }
    int shotsFired() const { return mShots; }

private:
    void step(int frames);
    // Steps until `done` holds, at most kMaxWaitFrames; whether it held.
    bool stepUntil(const std::function<bool()>& done);
    void press(const char* phase, const engine::Vec2& design);
    void tap(const engine::Vec2& design);
    void note(const std::string& text);

    bool openLevelOne(int world);
    // Plays levels one after another (next from each win dialog) until `shotsWanted` is reached at the
    // end of a level; leaves the game through the dialog's home button.
    bool playLevels(int shotsWanted);
    // Fires until the level ends; true with a dialog on screen.
    bool playLevel(Game* game, ShotPlanner& planner);
    bool fire(BubbleMap* board, ShotPlanner& planner);
    bool waitForTurn(BubbleMap* board);
    engine::Node* waitForDialog(Game* game);
    Game* waitForNewGame(Game* previous);

    engine::testing::HeadlessHarness& mHarness;
    PlayerProfile mPlayer;
    std::FILE* mScript;
    long mFrame = 0;
    int mShots = 0;
    int mWins = 0;
    bool mWorldWon = false;
};
