// ScriptShrinker: delta debugging of an input script: the fewest lines that still break the same
// invariant. Candidates are tried a batch at a time (one child process each).
#pragma once

#include <functional>
#include <string>
#include <vector>

class ScriptShrinker {
public:
    using Lines = std::vector<std::string>;
    // Tries the candidates (in parallel as it likes); the index of the first that still breaks, or -1.
    using BatchTest = std::function<int(const std::vector<Lines>& candidates)>;

    ScriptShrinker(BatchTest test, double seconds) : mTest(std::move(test)), mSeconds(seconds) {}

    // `lines` breaks; the result does too. Stops early (with what it has) after the time allowed.
    Lines shrink(Lines lines);
    int tests() const { return mTests; }

private:
    BatchTest mTest;
    double mSeconds;
    int mTests = 0;
};
