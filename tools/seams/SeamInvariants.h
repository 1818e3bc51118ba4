// SeamInvariants: what must hold after every frame of the game, whatever the input:
// - a board at rest has every indexed bubble on its cell, one a cell, index, grid and layer agreeing;
// - at most one end-of-level dialog; a level ends one way, and is written as won only when won;
// - at most one bubble flying, none while Ready; in Ready both launcher bubbles exist and show;
// - input is on whenever the game waits for the player; nothing runs on for ever;
// - coins never go below 0 and drop only by a purchase that took effect while the level was on;
// - no looping sound outlives the scene that started it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardState.h"

class BubbleMap;
class Game;
class RunningThings;
namespace engine {
class Scene;
}

struct Fault {
    std::string invariant; // a short fixed name; the shrinker keeps a script that breaks the same one
    std::string detail;
    long frame = 0;
};

class SeamInvariants {
public:
    // Frames (60 a second) the game may keep input off while waiting, or keep a thing running.
    static constexpr long kLongestWaitFrames = 20 * 60;
    static constexpr long kLongestRunFrames = 30 * 60;

    // After each frame; `log` is what the game logged in it.
    std::optional<Fault> check(long frame, const RunningThings& running, const std::vector<std::string>& log);

private:
    struct BoardLook {
        const BubbleMap* board = nullptr;
        BoardState state = Building;
        bool aimAssist = false;
        bool revived = false;
        bool revivePending = false;
    };

    std::optional<std::string> seating(BubbleMap* board) const;
    std::optional<Fault> endOfLevel(long frame, Game* game, BubbleMap* board,
                                    const std::vector<std::string>& log);
    std::optional<std::string> flights(BubbleMap* board) const;
    std::optional<Fault> waiting(long frame, const RunningThings& running);
    std::optional<Fault> coins(long frame, BubbleMap* board);
    std::optional<Fault> sounds(long frame);
    void noteScene();
    static BoardLook lookAt(BubbleMap* board);

    // The play scene now shown (a new one starts afresh) and what it showed.
    const Game* mGame = nullptr;
    bool mFailShown = false;
    bool mWinShown = false;
    BoardLook mBefore;
    int mCoins = -1;
    long mInputOffFrames = 0;
    std::map<std::string, long> mUnpausedRun;
    // The running scene and how many scenes came before it.
    const engine::Scene* mScene = nullptr;
    long mSceneNumber = 0;
    long mSceneSince = 0;
    // Looping effects playing: id -> the number of the scene that started it.
    std::map<unsigned, long> mLoops;
};
