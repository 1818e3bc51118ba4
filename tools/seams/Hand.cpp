// Hand: input written as script lines, then delivered through the script reader.
#include "seams/Hand.h"

#include <cstdio>
#include <variant>

#include "host/common/InputScript.h"

// Turns taps, drags and the back key into script lines queued by frame, then hands the due ones to
// the script parser as one text. Gestures are queued whole, from down to up, and a finger counts
// as busy through the frame of its up. Delivery also moves the lines into a record, in the order
// they were played, and sets the frame that the busy test compares with.
std::string Hand::touchLine(long frame, const char* phase, const engine::Vec2& point, int finger) {
    char line[96];
    if (finger == 0) {
        std::snprintf(line, sizeof line, "%ld %s %.2f %.2f", frame, phase, point.x, point.y);
    } else {
        std::snprintf(line, sizeof line, "%ld %s %.2f %.2f %d", frame, phase, point.x, point.y, finger);
    }
    return line;
}

// A multimap keeps lines of equal frame in the order they were queued.
void Hand::queue(long frame, const std::string& line) {
    mQueued.emplace(frame, line);
}

void Hand::tap(long frame, int finger, const engine::Vec2& point, int holdFrames) {
    drag(frame, finger, point, point, holdFrames);
}

void Hand::drag(long frame, int finger, const engine::Vec2& from, const engine::Vec2& to, int holdFrames) {
    queue(frame, touchLine(frame, "down", from, finger));
    // A drag at frame 100 held for 10 gives down at 100, move at 105 and up at 110. Holds under 4
    // frames, such as a default tap of 2, get no move.
    if (holdFrames >= 4) {
        queue(frame + holdFrames / 2, touchLine(frame + holdFrames / 2, "move", (from + to) * 0.5f, finger));
    }
    queue(frame + holdFrames, touchLine(frame + holdFrames, "up", to, finger));
    // The maximum keeps a shorter gesture queued later from freeing the finger early.
    mBusyUntil[finger] = std::max(mBusyUntil[finger], frame + holdFrames);
}

void Hand::backKey(long frame) {
    queue(frame, std::to_string(frame) + " key back");
}

int Hand::freeFinger() const {
    for (int finger = 0; finger < kFingers; ++finger) {
        if (!busy(finger))
            return finger;
    }
    return -1;
}

void Hand::deliver(long frame) {
    mLastFrame = frame;
    std::string text;
    // Takes overdue lines as well as those of this very frame, so a skipped frame loses none.
    while (!mQueued.empty() && mQueued.begin()->first <= frame) {
        mLines.push_back(mQueued.begin()->second);
        text += mQueued.begin()->second + "\n";
        mQueued.erase(mQueued.begin());
    }
    if (text.empty())
        return;
    auto script = host::InputScript::parse(text);
    if (const auto* parsed = std::get_if<host::InputScript>(&script))
        parsed->deliverAt(frame);
}
