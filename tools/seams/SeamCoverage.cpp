// SeamCoverage: counting and reporting what a hunt covered.
#include "seams/SeamCoverage.h"

#include <cstdlib>
#include <sstream>

namespace {

// Gathers facts in sets and sums, so that the shares of several runs can be added up in any order.
// write() prints a share as tab-separated lines, readLine() adds one such line to another object,
// and merge() does the same in memory. A fact seen twice is kept once, but the three totals are
// summed, so a share must be added only once. The texts must hold no tab or line break, or a line
// would not read back as it was written.
constexpr const char* kSeparator = " | ";

} // namespace

void SeamCoverage::fireInside(const std::string& thing, const std::string& input, long offset) {
    mInside[thing + kSeparator + input].insert(offset);
}

void SeamCoverage::overlap(const std::string& a, const std::string& b) {
    // The smaller name goes first, so that the pairs (b, a) and (a, b) are both stored as "a + b".
    mOverlaps.insert(a < b ? a + " + " + b : b + " + " + a);
}

void SeamCoverage::write(std::FILE* out) const {
    std::fprintf(out, "totals\t%ld\t%ld\t%ld\n", mShots, mFrames, mRuns);
    for (const std::string& state : mStates)
        std::fprintf(out, "state\t%s\n", state.c_str());
    for (const auto& [pair, offsets] : mInside) {
        for (long offset : offsets)
            std::fprintf(out, "inside\t%s\t%ld\n", pair.c_str(), offset);
    }
    for (const std::string& pair : mOverlaps)
        std::fprintf(out, "overlap\t%s\n", pair.c_str());
}

void SeamCoverage::readLine(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    std::getline(in, kind, '\t');
    std::string a;
    std::string b;
    std::string c;
    // Fields that a line lacks stay empty, and atol makes 0 of an empty one.
    std::getline(in, a, '\t');
    std::getline(in, b, '\t');
    std::getline(in, c, '\t');
    if (kind == "totals") {
        mShots += std::atol(a.c_str());
        mFrames += std::atol(b.c_str());
        mRuns += std::atol(c.c_str());
    } else if (kind == "state") {
        mStates.insert(a);
    } else if (kind == "inside") {
        mInside[a].insert(std::atol(b.c_str()));
    } else if (kind == "overlap") {
        mOverlaps.insert(a);
    }
}

void SeamCoverage::merge(const SeamCoverage& other) {
    mStates.insert(other.mStates.begin(), other.mStates.end());
    for (const auto& [pair, offsets] : other.mInside)
        mInside[pair].insert(offsets.begin(), offsets.end());
    mOverlaps.insert(other.mOverlaps.begin(), other.mOverlaps.end());
    mShots += other.mShots;
    mFrames += other.mFrames;
    mRuns += other.mRuns;
}

void SeamCoverage::report(std::FILE* out, bool detailed) const {
    long offsets = 0;
    // A pair counts once in mInside.size() but with all its offsets here: two pairs with 3 and 4
    // offsets make 7.
    for (const auto& entry : mInside)
        offsets += static_cast<long>(entry.second.size());
    std::fprintf(out,
                 "covered: %ld runs, %ld shots, %ld frames; %zu states; %zu input-inside-thing pairs at %ld "
                 "frame offsets; %zu pairs of running things at once\n",
                 mRuns, mShots, mFrames, mStates.size(), mInside.size(), offsets, mOverlaps.size());
    if (!detailed)
        return;
    std::fprintf(out, "states:");
    for (const std::string& state : mStates)
        std::fprintf(out, " [%s]", state.c_str());
    std::fprintf(out, "\ninputs fired inside running things (offsets covered, first to last):\n");
    // A pair is only ever stored together with an offset, so its set has a first and a last one to
    // print.
    for (const auto& [pair, set] : mInside)
        std::fprintf(out, "  %-58s %4zu  %ld-%ld\n", pair.c_str(), set.size(), *set.begin(), *set.rbegin());
    std::fprintf(out, "running things seen at once:\n");
    for (const std::string& pair : mOverlaps)
        std::fprintf(out, "  %s\n", pair.c_str());
}
