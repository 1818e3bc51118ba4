// Clock: the time the game reads (wall clock in a window, simulated in headless runs).
#pragma once

#include <ctime>

namespace engine {

// Headless runs read a simulated clock, kSimulatedStart + frames / 60, so the same input gives the
// same game every time. The Director advances it once per frame.
class Clock {
public:
    static constexpr double kSimulatedStart = 1767225600.0;

    // Seconds since the epoch.
    static double now();
    static time_t nowSeconds();

    static void useSimulatedTime(bool simulated);
    static bool isSimulated();
    static void setSimulatedFrames(unsigned long long frames);
};

} // namespace engine
