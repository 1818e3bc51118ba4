// Clock: the time the game reads (wall clock in a window, simulated in headless runs).
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {

std::atomic<bool> gSimulated{false};
std::atomic<unsigned long long> gFrames{0};

} // namespace

double Clock::now() {
    if (gSimulated) {
        return kSimulatedStart + double(gFrames.load()) / 60.0;
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

time_t Clock::nowSeconds() {
    return time_t(now());
}

void Clock::useSimulatedTime(bool simulated) {
    gSimulated = simulated;
}

bool Clock::isSimulated() {
    return gSimulated;
}

void Clock::setSimulatedFrames(unsigned long long frames) {
    gFrames = frames;
}

} // namespace engine
