// ScriptShrinker: removing ever smaller chunks of lines while the break stays.
#include "seams/ScriptShrinker.h"

#include <algorithm>
#include <chrono>

// Each round cuts the lines into chunks and tests, as one batch, a copy without each chunk. A copy
// that still breaks becomes the new script; if none does, the chunks get smaller. The clock is
// read only between batches, so a batch under way may overrun the time allowed.
ScriptShrinker::Lines ScriptShrinker::shrink(Lines lines, long frame) {
    mBreakFrame = frame;
    const auto started = std::chrono::steady_clock::now();
    const auto timeLeft = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < mSeconds;
    };
    size_t chunks = 2;
    while (lines.size() >= 2 && timeLeft()) {
        chunks = std::min(chunks, lines.size());
        std::vector<Lines> candidates;
        for (size_t i = 0; i < chunks; ++i) {
            // Multiplying before dividing spreads the remainder and leaves no chunk empty: 10
            // lines in 4 chunks are cut at 0, 2, 5, 7 and 10.
            const size_t from = lines.size() * i / chunks;
            const size_t to = lines.size() * (i + 1) / chunks;
            Lines without(lines.begin(), lines.begin() + static_cast<long>(from));
            without.insert(without.end(), lines.begin() + static_cast<long>(to), lines.end());
            candidates.push_back(std::move(without));
        }
        mTests += static_cast<int>(candidates.size());
        const Verdict verdict = mTest(candidates);
        if (verdict.index >= 0) {
            lines = candidates[static_cast<size_t>(verdict.index)];
            mBreakFrame = verdict.frame;
            chunks = std::max<size_t>(chunks - 1, 2);
        } else if (chunks >= lines.size()) {
            // The chunks are single lines by now, and none of them could go.
            break;
        } else {
            chunks = std::min(chunks * 2, lines.size());
        }
    }
    // A single line may still break on its own.
    if (lines.size() == 1 && timeLeft()) {
        ++mTests;
        const Verdict verdict = mTest({Lines{}});
        if (verdict.index == 0) {
            lines.clear();
            mBreakFrame = verdict.frame;
        }
    }
    return lines;
}
