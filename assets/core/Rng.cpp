// SplitMix64.
#include "core/Rng.h"

namespace assets {

// Steps a 64-bit state by a constant and mixes it into the result; the other draws build on
// next(), so the order of calls fixes each value.
uint64_t Rng::next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// A non-positive n gives 0 without advancing the state.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

int Rng::between(int lo, int hi) { return lo + below(hi - lo + 1); }

bool Rng::chance(double p) { return uniform() < p; }

}  // namespace assets
