// LevelBot: plays one level through the real play scene: it waits for the board's turn, chooses a
// shot with ShotPlanner, fires it by touch and steps frames until the board is ready again, won or
// lost. Seeded: the same seed plays the same game.
#pragma once

#include <cstdint>
#include <string>

#include "app/GameType.h"
#include "levels/PlayerProfile.h"

class BotSession;
class BubbleMap;
class Game;

struct PlayResult {
    enum class End {
        NotStarted, // the level could not be played
        Won,
        Lost,    // sank below the danger line
        KeyGone, // world 2 without a key left
        ShotLimit,
        Stuck, // a turn never ended
    };
    End end = End::NotStarted;
    bool won() const { return end == End::Won; }
    int shots = 0;
    // With the shot bonus once won.
    int score = 0;
    int stars = 0;
    // Seconds from the first turn until the danger line first warned, or until the end without a warning.
    double calmSeconds = 0.0;
    // Characters of the won level's "#replay=" value; 0 when not won.
    int linkLength = 0;
    // The total the shared link plays back to (when links are replayed), else -1.
    int replayedScore = -1;
};

class LevelBot {
public:
    // A level not decided after this many shots counts as not won.
    static constexpr int kMaxShots = 300;
    // Frames a shot may take to settle (flight, bursts, a push).
    static constexpr int kMaxFramesPerTurn = 1800;
    // A won level's dialog comes after the key's flight: 0.08 s for each other bubble.
    static constexpr int kMaxFramesToDialog = 3600;
    // A replayed link must reach its win dialog within this many frames.
    static constexpr int kMaxReplayFrames = 200000;

    LevelBot(BotSession& session, PlayerProfile player = PlayerProfile::expert());

    PlayResult play(GameType type, int level, uint64_t seed);
    // After each win, opens the win's link as a viewer would and plays it to its dialog.
    void setReplaysLinks(bool replays) { mReplaysLinks = replays; }
    // The total a link plays back to; -1 when no win dialog came.
    int replayLink(const std::string& link);

private:
    // The score with the shot bonus and the stars, as the win dialog rates them.
    void readRating(Game* game, PlayResult& result);
    // Steps until the board is Ready, Won or Lost; false when it does not get there.
    bool waitForTurn(BubbleMap* board);
    // The win's link length, and its playback when asked.
    void noteLink(PlayResult& result);
    // Steps `frames` frames, noting the first one on which the danger line warns.
    void step(BubbleMap* board, int frames = 1);

    BotSession& mSession;
    PlayerProfile mPlayer;
    int mFrames = 0;
    int mFirstWarning = -1;
    bool mReplaysLinks = false;
};
