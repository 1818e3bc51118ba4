// The timing rule of the toolkit's timed bars.
#pragma once

struct BarStep {
    // Not clamped: in the frame that passes the end it lies beyond 0 or 1.
    float ratio;
    bool finished;
};

// The fraction a bar shows after `elapsed` of `duration` seconds: it grows from 0 to 1, or
// shrinks from 1 to 0, and the bar has finished once it is past that end.
BarStep timedBarStep(bool increasing, float elapsed, float duration);
