// ScriptShrinker: delta debugging of an input script: the fewest lines that still break the same
// invariant. Candidates are tried a batch at a time (one child process each).
#pragma once

#include <functional>
#include <string>
#include <vector>

class ScriptShrinker {
public:
    using Lines = std::vector<std::string>;
    // The first candidate of a batch that still breaks (index -1: none) and the frame it broke at.
    struct Verdict {
        int index = -1;
        long frame = 0;
    };
    // Tries the candidates (in parallel as it likes).
    using BatchTest = std::function<Verdict(const std::vector<Lines>& candidates)>;

    ScriptShrinker(BatchTest test, double seconds) : mTest(std::move(test)), mSeconds(seconds) {}

    // `lines` breaks at `frame`; the result does too, at breakFrame(): fewer lines may move the break.
    // Stops early (with what it has) after the time allowed.
    Lines shrink(Lines lines, long frame);
    int tests() const { return mTests; }
    long breakFrame() const { return mBreakFrame; }

private:
    BatchTest mTest;
    double mSeconds;
    int mTests = 0;
    long mBreakFrame = 0;
};
