// A mono 44.1 kHz sample buffer with the few generators the game's sounds are made of:
// swept tones with envelopes, band-passed noise, and normalising to a peak.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

enum class Wave { Sine, Triangle, Square, Saw, Bell };

struct Envelope {
    double attack = 0.003;  // seconds of linear rise
    double decay = 0.0;     // time constant of the exponential fall, seconds; 0 = hold
    double release = 0.004; // linear fade at the end of the note, seconds
};

class Synth {
public:
    static constexpr int kRate = 44100;

    // looping: anything written past the end wraps round to the start (seamless loops).
    explicit Synth(double seconds, bool looping = false);

    // A tone from start for duration seconds, its frequency sweeping exponentially f0 -> f1.
    void tone(double start, double duration, double f0, double f1, double gain, Wave wave, Envelope env,
              double vibratoHz = 0, double vibratoDepth = 0);
    // Noise through a band-pass whose centre sweeps exponentially low -> high (q: 0.1 sharp .. 1.5 wide).
    void noise(double start, double duration, double centre0, double centre1, double q, double gain,
               Envelope env, uint64_t seed);
    // Multiplies every sample by 1 - depth * (0.5 + 0.5 cos(2 pi rate t)): the pulse starts at its
    // quietest, so a loop of whole pulses meets itself in the trough.
    void tremolo(double rateHz, double depth);
    // Scales the buffer so its highest peak is at the given level in dBFS.
    void normalise(double peakDb);
    void fadeOut(double seconds);

    const std::vector<float>& samples() const { return mSamples; }

private:
    void add(long index, double value);
    static double waveform(Wave wave, double phase);
    static double envelopeAt(const Envelope& env, double t, double duration);

    std::vector<float> mSamples;
    bool mLooping;
};

} // namespace assets
