// RunningThings: the things that run for a while in the game (a flight, a landing, a ripple, a fill, a
// trap sink, a push, a lift, a magic strike, a countdown, a page transition, a launch pulse, a revive
// offer ...), read off the running scene each frame, with the frame each started at.
#pragma once

#include <map>
#include <set>
#include <string>

#include "board/BubbleType.h"

class BubbleMap;

class RunningThings {
public:
    // Reads what runs now; `shotKind` is the kind of the latest shot (names a landing's rule).
    void observe(long frame, BubbleType shotKind);

    const std::set<std::string>& now() const { return mNow; }
    // Started this frame.
    const std::set<std::string>& started() const { return mStarted; }
    // The frame a running thing started at.
    long startOf(const std::string& thing) const;
    // The longest run of each thing seen so far, in frames.
    const std::map<std::string, long>& longest() const { return mLongest; }
    bool any() const { return !mNow.empty(); }

private:
    static void readBoard(BubbleMap* board, BubbleType shotKind, std::set<std::string>& out);
    static void readMenus(std::set<std::string>& out);

    std::set<std::string> mNow;
    std::set<std::string> mStarted;
    std::map<std::string, long> mStart;
    std::map<std::string, long> mLongest;
};
