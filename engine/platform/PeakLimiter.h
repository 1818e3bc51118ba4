// PeakLimiter: keeps a mixed float signal below full scale without touching quiet passages.
#pragma once

#include <cstddef>

namespace engine {

// Works on interleaved frames. A frame whose loudest channel would pass the ceiling turns the gain
// down at once, for every channel alike; the gain then recovers smoothly. Below the ceiling, with
// the gain recovered, samples pass unchanged.
class PeakLimiter {
public:
    static constexpr float kCeiling = 0.95f;

    PeakLimiter(int sampleRate, int channels);

    void process(float* samples, size_t count);
    float gain() const { return mGain; }

private:
    int mChannels;
    float mRelease; // the share of the gap to 1 recovered per frame
    float mGain = 1.0f;
};

} // namespace engine
