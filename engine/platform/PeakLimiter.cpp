// PeakLimiter: instant attack, exponential release.
#include "engine/platform/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Scales interleaved frames by one running gain, kept between process() calls so that consecutive
// buffers join smoothly.
constexpr float kReleaseSeconds = 0.15f;

} // namespace

// At 44100 Hz the gap to full gain shrinks to 1/e over 0.15 × 44100 = 6615 frames.
PeakLimiter::PeakLimiter(int sampleRate, int channels)
    : mChannels(std::max(channels, 1)),
      mRelease(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(sampleRate, 1))))) {}

void PeakLimiter::process(float* samples, size_t count) {
    const size_t channels = size_t(mChannels);
    for (size_t frame = 0; frame + channels <= count; frame += channels) {
        float peak = 0.0f;
        for (size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(samples[frame + c]));
        mGain += (1.0f - mGain) * mRelease;
        // Checked after the recovery step, so the ceiling wins: a peak of 1.9 sets the gain to
        // 0.5.
        if (peak * mGain > kCeiling)
            mGain = kCeiling / peak;
        for (size_t c = 0; c < channels; ++c)
            samples[frame + c] *= mGain;
    }
}

} // namespace engine
