// The seam hunter's script shrinking and the header that lets a script be checked again.
#include "seams/RunPlan.h"
#include "seams/ScriptShrinker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = ScriptShrinker::Lines;

long frameOf(const std::string& line) { return std::stol(line); }

// A break that needs two lines far apart (a touch down and, much later, its end) and their order.
// It shows a few frames after the last line of the script, so it moves as lines go.
TEST(SeamShrinkerTest, KeepsOnlyTheLinesTheBreakNeedsAndTellsWhereTheShrunkScriptBreaks) {
    Lines script;
    for (int i = 0; i < 200; ++i)
        script.push_back(std::to_string(i * 3) + " down 10 20");
    script[17] = "51 down 360 900";
    script[160] = "480 up 360 740";
    int batches = 0;
    const auto breaks = [&batches](const std::vector<Lines>& candidates) {
        ++batches;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Lines& c = candidates[i];
            const auto down = std::find(c.begin(), c.end(), "51 down 360 900");
            const auto up = std::find(c.begin(), c.end(), "480 up 360 740");
            if (down != c.end() && up != c.end() && down < up)
                return ScriptShrinker::Verdict{static_cast<int>(i), frameOf(c.back()) + 3};
        }
        return ScriptShrinker::Verdict{};
    };
    ScriptShrinker shrinker(breaks, 60.0);
    const Lines shrunk = shrinker.shrink(script, frameOf(script.back()) + 3);
    EXPECT_EQ(shrunk, (Lines{"51 down 360 900", "480 up 360 740"}));
    EXPECT_EQ(shrinker.breakFrame(), 483);
    EXPECT_LT(batches, 60);
}

TEST(SeamShrinkerTest, ABreakNeedingNoInputShrinksToNothing) {
    ScriptShrinker shrinker([](const std::vector<Lines>&) { return ScriptShrinker::Verdict{0, 7}; }, 60.0);
    EXPECT_TRUE(shrinker.shrink({"1 key back", "2 down 1 2", "3 up 1 2"}, 9).empty());
    EXPECT_EQ(shrinker.breakFrame(), 7);
}

TEST(SeamShrinkerTest, TheScriptHeaderNamesTheRunAndTheCommandThatReplaysIt) {
    RunPlan plan;
    plan.seed = 42;
    plan.world = 2;
    plan.level = 17;
    const std::string header = plan.header(900);
    EXPECT_NE(header.find("# popcomb --headless --seed 42 --level 2:17 --frames 900"), std::string::npos);
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = header.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(header.substr(start, end - start));
    RunPlan read;
    ASSERT_TRUE(RunPlan::fromHeader(lines, read));
    EXPECT_EQ(read.seed, 42);
    EXPECT_EQ(read.world, 2);
    EXPECT_EQ(read.level, 17);
    EXPECT_EQ(read.frames, 900);
    EXPECT_FALSE(RunPlan::fromHeader({"# popcomb --headless", "10 down 1 2"}, read));
}

} // namespace
