// LevelCheck: plays many (level, seed) runs with the bot, spread over worker processes (the game's
// Director is one per process), and collects every run's result in job order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelBot.h"

struct CheckJob {
    int world = 1;
    int level = 1;
    int run = 0;
    uint64_t seed = 0;
};

struct RunRecord {
    CheckJob job;
    bool finished = false;
    PlayResult result;
};

class LevelCheck {
public:
    static constexpr uint64_t kBaseSeed = 20261223;

    LevelCheck(std::string resources, int workers);

    // K runs of every `every`-th level from firstLevel to lastLevel of every world given, in that order;
    // each run has its own seed.
    static std::vector<CheckJob> plan(const std::vector<int>& worlds, int firstLevel, int lastLevel,
                                      int every, int runs);
    static uint64_t seedFor(int world, int level, int run);

    // False when a worker could not start or stopped early; the runs it left are not finished.
    bool run(const std::vector<CheckJob>& jobs, std::vector<RunRecord>& records, bool showProgress) const;

private:
    static void work(const std::string& resources, RunRecord* records, int count, void* claim);

    std::string mResources;
    int mWorkers;
};
