// ChildRun: one run in a fresh child process, so that each run depends on its plan alone and a crash
// or a sanitizer report is caught as a break. The child writes its outcome to a file as it goes.
#pragma once

#include <string>
#include <sys/types.h>

#include "seams/RunPlan.h"

class ChildRun {
public:
    // Forks; the child plays the run and exits. -1 when no child could be made.
    static pid_t start(const RunPlan& plan, const std::string& folder, long index);
    // Reads back what the child of run `index` wrote, given its wait status.
    static RunOutcome collect(const std::string& folder, long index, int status);
    // Plays the run in this process (the child's part).
    static RunOutcome runHere(const RunPlan& plan, std::FILE* lines);

private:
    static std::string outcomePath(const std::string& folder, long index);
    static std::string errorPath(const std::string& folder, long index);
    static std::string sanitizerReport(const std::string& file);
};
