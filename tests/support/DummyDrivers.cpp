// Every test program runs on SDL's dummy video and audio drivers unless the environment names others,
// so no test opens a real window or sound device.
#include <cstdlib>

namespace {

const bool gDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
