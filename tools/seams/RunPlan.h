// RunPlan and RunOutcome: one seeded run of the seam hunter, as the hunt hands it to a child process
// and as the child reports it back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "seams/SeamCoverage.h"
#include "seams/SeamInvariants.h"

struct RunPlan {
    long seed = 1; // the game's --seed and the hunter's own choices
    int world = 1; // 1 or 2
    int level = 0; // 0: from the main menu, else popcomb --level world:level
    long frames = 9000;
    int shots = 0; // stop after this many shots (0: no limit)
    // A replay: these script lines instead of the hunter's own choices.
    bool replay = false;
    std::vector<std::string> script;
    std::string resources;

    // The command that plays the same game (SCRIPT is the input file).
    std::string popcombCommand(const std::string& program, const std::string& script) const;
    // The script's first lines: the command, then what popcomb-seams --replay reads back.
    std::string header(long frames) const;
    // The plan a script's header names; false when the header is not there.
    static bool fromHeader(const std::vector<std::string>& lines, RunPlan& plan);
};

struct RunOutcome {
    std::optional<Fault> fault;
    long frames = 0;
    int shots = 0;
    std::vector<std::string> script;
    SeamCoverage coverage;
};
