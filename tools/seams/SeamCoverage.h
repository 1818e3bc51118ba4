// SeamCoverage: what a hunt reached: the states entered, each input fired inside each running thing
// (with the frame offsets from the thing's start), and the running things seen at once.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>

class SeamCoverage {
public:
    void enterState(const std::string& state) { mStates.insert(state); }
    void fireInside(const std::string& thing, const std::string& input, long offset);
    void overlap(const std::string& a, const std::string& b);
    void addShots(long shots) { mShots += shots; }
    void addFrames(long frames) { mFrames += frames; }
    void addRun() { ++mRuns; }

    long shots() const { return mShots; }
    long frames() const { return mFrames; }
    long runs() const { return mRuns; }

    // One line a fact; read() adds what write() wrote (another process's share).
    void write(std::FILE* out) const;
    void readLine(const std::string& line);
    void merge(const SeamCoverage& other);
    // The summary: counts, then the tables when `detailed`.
    void report(std::FILE* out, bool detailed) const;

private:
    std::set<std::string> mStates;
    std::map<std::string, std::set<long>> mInside; // "thing | input" -> offsets
    std::set<std::string> mOverlaps;
    long mShots = 0;
    long mFrames = 0;
    long mRuns = 0;
};
