// Sound generators.
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

#include "core/Rng.h"

namespace assets {

// Fills and reshapes one float buffer whose length is fixed at construction. tone and noise
// compute a sample at a time, shape it with envelopeAt and mix it in through add, so layers sum
// and may pass 1.0. tremolo, normalise and fadeOut rewrite the buffer in place, so they act only
// on what was generated before them.
Synth::Synth(double seconds, bool looping)
    : mSamples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), mLooping(looping) {}

void Synth::add(long index, double value) {
    long n = static_cast<long>(mSamples.size());
    // The extra + n is for negative indices, as % keeps the sign: with n = 100, -3 becomes 97 and
    // 105 becomes 5. Without looping, samples outside the buffer are dropped.
    if (mLooping)
        index = ((index % n) + n) % n;
    if (index >= 0 && index < n)
        mSamples[static_cast<size_t>(index)] += static_cast<float>(value);
}

double Synth::waveform(Wave wave, double phase) {
    double x = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * M_PI * x);
    case Wave::Triangle:
        return 1 - 4 * std::abs(x - 0.5);
    case Wave::Square:
        return std::tanh(4 * std::sin(2 * M_PI * x)) * 0.7;
    case Wave::Saw:
        return (2 * x - 1) * 0.6;
    case Wave::Bell:
        return 0.7 * std::sin(2 * M_PI * x) + 0.2 * std::sin(2 * M_PI * 2.01 * x) +
               0.1 * std::sin(2 * M_PI * 3.98 * x);
    }
    return 0;
}

// The three stages multiply, and a time of 0 turns its stage off. With {0.01, 0.05, 0.02} and a
// 0.12 s note, t = 0.06 gives 1 * exp(-1) * 1, about 0.37.
double Synth::envelopeAt(const Envelope& env, double t, double duration) {
    double a = env.attack > 0 ? std::min(1.0, t / env.attack) : 1.0;
    double d = env.decay > 0 ? std::exp(-std::max(0.0, t - env.attack) / env.decay) : 1.0;
    double r = env.release > 0 ? std::clamp((duration - t) / env.release, 0.0, 1.0) : 1.0;
    return a * d * r;
}

void Synth::tone(double start, double duration, double f0, double f1, double gain, Wave wave, Envelope env,
                 double vibratoHz, double vibratoDepth) {
    long first = std::lround(start * kRate);
    long count = std::lround(duration * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / duration);
        if (vibratoHz > 0)
            f *= 1 + vibratoDepth * std::sin(2 * M_PI * vibratoHz * t);
        add(first + i, gain * envelopeAt(env, t, duration) * waveform(wave, phase));
        // Summing the phase step by step keeps the wave continuous while f sweeps.
        phase += f / kRate;
    }
}

void Synth::noise(double start, double duration, double centre0, double centre1, double q, double gain,
                  Envelope env, uint64_t seed) {
    Rng rng(seed);
    long first = std::lround(start * kRate);
    long count = std::lround(duration * kRate);
    double low = 0, band = 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double fc = centre0 * std::pow(centre1 / centre0, t / duration);
        // Tuning coefficient of the filter below. The cap at kRate / 6, 7350 Hz, keeps it at or
        // below 2 * sin(pi / 6) = 1.
        double f = 2 * std::sin(M_PI * std::min(fc, kRate / 6.0) / kRate);
        double in = rng.range(-1, 1);
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        add(first + i, gain * envelopeAt(env, t, duration) * band);
    }
}

void Synth::tremolo(double rateHz, double depth) {
    for (size_t i = 0; i < mSamples.size(); ++i) {
        double t = double(i) / kRate;
        mSamples[i] *= static_cast<float>(1 - depth * (0.5 + 0.5 * std::cos(2 * M_PI * rateHz * t)));
    }
}

void Synth::normalise(double peakDb) {
    float peak = 0;
    for (float s : mSamples)
        peak = std::max(peak, std::abs(s));
    // A silent buffer has no peak to divide by. For -3 dB the target is 0.708, so a peak of 1.5
    // gives k = 0.472.
    if (peak <= 0)
        return;
    float k = static_cast<float>(std::pow(10.0, peakDb / 20) / peak);
    for (float& s : mSamples)
        s *= k;
}

void Synth::fadeOut(double seconds) {
    long n = static_cast<long>(mSamples.size());
    long count = std::min(n, std::lround(seconds * kRate));
    // Counts back from the end: the last sample is multiplied by 0.
    for (long i = 0; i < count; ++i)
        mSamples[size_t(n - 1 - i)] *= static_cast<float>(double(i) / count);
}

} // namespace assets
