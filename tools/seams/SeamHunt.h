// SeamHunt: runs the seeded runs in child processes (a few at a time), adds up what they covered,
// and shrinks every break to a short script, printed with the seed and the command that replays it.
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "seams/LevelPicker.h"
#include "seams/RunPlan.h"

struct HuntOptions {
    long seed = 1;
    long runs = 0;        // stop after this many runs (0: no limit)
    double seconds = 0.0; // stop starting runs after this long (0: no limit)
    long shots = 0;       // stop starting runs once this many shots are fired (0: no limit)
    int jobs = 2;
    std::vector<int> worlds{1, 2};
    long frames = 9000; // per run
    int perKind = 2;    // levels of each kind of bubble and world
    std::string resources;
    std::string out = ".";
    std::string popcomb = "popcomb";
    double shrinkSeconds = 300.0;
    bool keepGoing = false; // go on after a break (a long hunt), shrinking the first of each invariant
    bool detailed = false;
};

class SeamHunt {
public:
    explicit SeamHunt(HuntOptions options);
    // 0 when nothing broke, 1 when something did, 2 when the hunt could not run.
    int run();
    // Plays the script of `file` (its header names seed and level) and checks it; prints a break.
    static int replay(const HuntOptions& options, const std::string& file);

private:
    struct Break {
        long index;
        RunPlan plan;
        RunOutcome outcome;
    };

    struct Shrunk {
        std::vector<std::string> lines;
        int tests; // replays it took; -1: the script alone did not break again
        long breakFrame;
    };

    RunPlan planFor(long index) const;
    bool mayStart(long started, double elapsed) const;
    // Runs the plans, `jobs` at a time, and hands each outcome over in the order they end.
    void runAll(const std::vector<RunPlan>& plans, std::vector<RunOutcome>& outcomes);
    // Stops a child that runs away with memory or time; its run breaks.
    void watchChildren(const std::map<pid_t, std::pair<size_t, long>>& children,
                       std::vector<RunOutcome>& outcomes);
    void report(Break& found);
    Shrunk shrink(const Break& found);
    std::string writeScript(const RunPlan& plan, long frames, const std::vector<std::string>& lines,
                            const std::string& name) const;

    HuntOptions mOptions;
    std::vector<HuntLevel> mLevels;
    std::string mWork;
    long mNextIndex = 0;
    std::map<pid_t, std::chrono::steady_clock::time_point> mStarted;
};
