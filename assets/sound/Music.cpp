// The tune: I-vi-IV-V in F major; melody phrases A A' B A C over it; soft kick, snare and hats.
#include "sound/Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Rng.h"

namespace assets {

namespace {

constexpr double kBar = Music::kBeat * 4;

double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Chord roots (MIDI, bass octave) and chord tones for F, Dm, Bb, C.
const int kRoots[4] = {41, 38, 46, 36};
const int kChords[4][3] = {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}};
const int kScale[] = {65, 67, 69, 70, 72, 74, 76, 77, 79, 81};

int chordOf(int bar) { return bar % 4; }

// One four-bar phrase: a list of (start beat, length in beats, MIDI note).
struct Note {
    double beat;
    double length;
    int midi;
};

std::vector<Note> phrase(uint64_t seed) {
    Rng rng(seed);
    std::vector<Note> notes;
    const double rhythms[3][6] = {{1, 0.5, 0.5, 1, 1, 0}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {1.5, 0.5, 1, 1, 0, 0}};
    int current = 4;  // index into kScale
    for (int bar = 0; bar < 4; ++bar) {
        const double* r = rhythms[rng.below(3)];
        double beat = 0;
        for (int i = 0; i < 6 && r[i] > 0 && beat < 4; ++i) {
            bool strong = std::fmod(beat, 1.0) == 0;
            if (strong) {
                // Land on the chord tone nearest the current note.
                int best = current, bestDistance = 99;
                for (int k = 0; k < 10; ++k) {
                    for (int t : kChords[chordOf(bar)]) {
                        if (kScale[k] % 12 == t % 12 && std::abs(k - current) < bestDistance) {
                            best = k;
                            bestDistance = std::abs(k - current);
                        }
                    }
                }
                current = best;
            } else {
                current = std::clamp(current + (rng.chance(0.5) ? 1 : -1), 0, 9);
            }
            if (!(bar == 3 && i > 1 && rng.chance(0.4))) notes.push_back({bar * 4 + beat, r[i], kScale[current]});
            beat += r[i];
        }
    }
    return notes;
}

}  // namespace

void Music::bass(Synth& s) {
    for (int bar = 0; bar < kBars; ++bar) {
        int root = kRoots[chordOf(bar)];
        double t = bar * kBar;
        s.tone(t, kBeat * 1.9, hz(root), hz(root), 0.32, Wave::Triangle, {0.01, 0.6, 0.08});
        s.tone(t + 2 * kBeat, kBeat * 1.4, hz(root), hz(root), 0.28, Wave::Triangle, {0.01, 0.5, 0.08});
        s.tone(t + 3.5 * kBeat, kBeat * 0.45, hz(root + 12), hz(root + 12), 0.2, Wave::Triangle, {0.01, 0.2, 0.05});
    }
}

void Music::pads(Synth& s) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (int n : kChords[chordOf(bar)]) {
            s.tone(bar * kBar, kBar + 0.3, hz(n - 12), hz(n - 12), 0.06, Wave::Sine, {0.4, 0, 0.5}, 4, 0.002);
        }
    }
}

void Music::melody(Synth& s) {
    // Phrase order A A' B A C: A' is A with a new ending, C a calmer close that leads back to A.
    const uint64_t seeds[5] = {11, 11, 23, 11, 37};
    for (int p = 0; p < 5; ++p) {
        std::vector<Note> notes = phrase(seeds[p]);
        if (p == 1 && !notes.empty()) notes.back().midi = 65;
        for (const Note& n : notes) {
            double t = (p * 16 + n.beat) * kBeat;
            double d = n.length * kBeat * 0.95;
            s.tone(t, d + 0.25, hz(n.midi), hz(n.midi), 0.2, Wave::Bell, {0.01, 0.35, 0.2}, 5, 0.003);
            s.tone(t, d + 0.25, hz(n.midi + 12), hz(n.midi + 12), 0.04, Wave::Sine, {0.01, 0.2, 0.2});
        }
    }
}

void Music::drums(Synth& s) {
    for (int beat = 0; beat < kBars * 4; ++beat) {
        double t = beat * kBeat;
        if (beat % 2 == 0) s.tone(t, 0.25, 90, 42, 0.35, Wave::Sine, {0.002, 0.08, 0.05});
        else s.noise(t, 0.18, 1800, 1400, 0.9, 0.12, {0.002, 0.05, 0.05}, 500 + beat);
        for (int half = 0; half < 2; ++half) {
            s.noise(t + half * kBeat / 2, 0.05, 8000, 9000, 0.4, half ? 0.03 : 0.045, {0.001, 0.015, 0.02}, 900 + beat * 2 + half);
        }
    }
}

Synth Music::compose() {
    Synth s(kBars * kBar, true);
    bass(s);
    pads(s);
    melody(s);
    drums(s);
    return s;
}

}  // namespace assets
