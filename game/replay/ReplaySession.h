// ReplaySession: a shared win being watched, or its level being played as a challenge. While a
// session runs, the game's writes go nowhere (database changes are rolled back, the counters and
// the balance are the session's own, nothing reaches the leaderboard) and every attempt starts
// from the sender's generator state, clock and balance.
#pragma once

#include <string>
#include <string_view>

#include "app/GameType.h"
#include "replay/ReplayRecord.h"

namespace engine {
class Scene;
}
class Game;

class ReplaySession {
public:
    enum class Mode { None, Watching, Challenge };

    static Mode mode();
    static bool isActive() { return mode() != Mode::None; }
    // The record the session plays; only while one is active.
    static const ReplayRecord& record();

    // Decodes a link (or its fragment, or a file's text holding either) and starts watching it.
    // The scene to show: the level's loading screen, or the menu with the one-line message.
    static engine::Scene* open(std::string_view link);
    // The same level from the same start for the viewer; the scene to show.
    static engine::Scene* startChallenge();
    // Back to the player's own game: the sandbox closes. Every way to the menu passes here.
    static void finish();

    // Hooks of the play scene: built (sets the generator for the session's level), entered
    // (starts the playback and its bar, or the recording), left.
    static void levelBuilding(GameType world, int level);
    static void levelEntered(Game* game);
    static void levelLeft();
    // The level ended (a dialog is up; `wonWith` the winning total, 0 for a loss): the watched
    // replay says how it ended and offers the challenge.
    static void levelEnded(int wonWith);

    // "You: 12,340 — them: 11,200".
    static std::string comparison(int yours);
    // 12340 as "12,340".
    static std::string groupedNumber(int value);

    ReplaySession() = delete;
};
