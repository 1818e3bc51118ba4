// LevelsCommand: the popcomb-levels command line.
//   check [--worlds 1,2] [--levels A-B] [--every N] [--runs K] [--opening-runs K] [--player P]
//         [--csv FILE] [--charts DIR] [--jobs N] [--quiet]
//   preview W:L FILE
//   sheet W FILE
//   tune DRAFTS TABLE [--worlds 1,2] [--levels A-B] [--runs K] [--rounds R] [--jobs N] [--quiet]
// Every command also takes --resources DIR (the generated resource tree).
#pragma once

#include <string>
#include <variant>
#include <vector>

struct LevelsOptions {
    enum class Command { Check, Links, Preview, Sheet, Tune };
    Command command = Command::Check;
    std::vector<int> worlds{1, 2};
    int firstLevel = 1;
    int lastLevel = 300;
    int runs = 5;
    // Runs of each world's opening levels (0: as many as the others).
    int openingRuns = 0;
    std::string player = "expert";
    // Every n-th level of the range only (a sample).
    int every = 1;
    int jobs = 0; // 0: one per core
    // tune: rounds of judging and choosing again, and the folder of drafts it plays.
    int rounds = 6;
    std::string drafts;
    std::string csv;
    std::string charts;
    bool quiet = false;
    int world = 1;
    int level = 1;
    std::string file;
    std::string resources;
};

class LevelsCommand {
public:
    static constexpr int kLevels = 300;

    // The options, or a message naming what is wrong.
    static std::variant<LevelsOptions, std::string> parse(const std::vector<std::string>& arguments);
    static std::string usage();
};
