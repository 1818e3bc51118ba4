// Hand: the seam hunter's fingers and back key. Every event is written as an --input script line and
// read back through the program's own script reader before it is delivered, so that a replay of the
// lines with popcomb --headless --input gives the same game.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

class Hand {
public:
    static constexpr int kFingers = 2;

    // Delivers the events due at `frame` (before the frame is stepped).
    void deliver(long frame);

    // Touches: down now (at `frame`), up `holdFrames` later, with a move halfway when held long.
    void tap(long frame, int finger, const engine::Vec2& point, int holdFrames = 2);
    void drag(long frame, int finger, const engine::Vec2& from, const engine::Vec2& to, int holdFrames);
    void backKey(long frame);
    // A script line as it is (a replay).
    void queueLine(long frame, const std::string& line) { queue(frame, line); }
    // Whether a finger is down or will be put down by what is queued.
    bool busy(int finger) const { return mBusyUntil[finger] >= mLastFrame; }
    // A finger that is free now, or -1.
    int freeFinger() const;

    const std::vector<std::string>& lines() const { return mLines; }

private:
    void queue(long frame, const std::string& line);
    static std::string touchLine(long frame, const char* phase, const engine::Vec2& point, int finger);

    std::multimap<long, std::string> mQueued;
    std::vector<std::string> mLines;
    long mBusyUntil[kFingers] = {-1, -1};
    long mLastFrame = 0;
};
