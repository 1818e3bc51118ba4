// LevelCheck: plays many (level, seed) runs with the bot, spread over worker processes (the game's
// Director is one per process), and collects every run's result in job order. Each worker loads the
// game once and plays each run in a child of its own, so that no run sees what an earlier one left
// and a run's result depends on its seed only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelBot.h"
#include "levels/PlayerProfile.h"

class BotSession;

struct CheckJob {
    int world = 1;
    int level = 1;
    int run = 0;
    uint64_t seed = 0;
    // -1: the level as built; else that draft of it, from the drafts folder (see DraftTuner).
    int draft = -1;
};

struct RunRecord {
    CheckJob job;
    bool finished = false;
    PlayResult result;
};

class LevelCheck {
public:
    static constexpr uint64_t kBaseSeed = 20261223;
    // Runs that choose between drafts are seeded apart from the check's.
    static constexpr uint64_t kTuneSeed = 20261224;

    // The opening levels of each world, where a first-time player must be sure to win.
    static constexpr int kOpeningLevels = 10;

    LevelCheck(std::string resources, int workers, PlayerProfile player = PlayerProfile::expert());
    // Where the runs of a draft find it: draft_D/levels/... as popcomb-assets --drafts writes them.
    void playDraftsFrom(std::string folder) { mDrafts = std::move(folder); }
    // Each win's link is played back too (LevelBot::setReplaysLinks).
    void replayLinks(bool replay) { mReplayLinks = replay; }

    // K runs of every `every`-th level from firstLevel to lastLevel of every world given, in that order
    // (openingRuns instead of K for the opening levels); each run has its own seed.
    static std::vector<CheckJob> plan(const std::vector<int>& worlds, int firstLevel, int lastLevel,
                                      int every, int runs, int openingRuns);
    static uint64_t seedFor(int world, int level, int run, uint64_t base = kBaseSeed);

    // False when a worker could not start or stopped early; the runs it left are not finished.
    bool run(const std::vector<CheckJob>& jobs, std::vector<RunRecord>& records, bool showProgress) const;

private:
    // Every run starts from the same process state: a child of the prepared worker plays it.
    static void playApart(BotSession& session, LevelBot& bot, RunRecord& record, const std::string& drafts);
    static void work(const LevelCheck& check, RunRecord* records, int count, void* claim);

    std::string mResources;
    std::string mDrafts;
    int mWorkers;
    PlayerProfile mPlayer;
    bool mReplayLinks = false;
};
