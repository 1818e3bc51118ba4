// A small seeded generator (SplitMix64) whose sequence is the same on every platform and library.
#pragma once

#include <cstdint>

namespace assets {

class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed) {}
    uint64_t next();
    double uniform();                         // [0, 1)
    double range(double lo, double hi);       // [lo, hi)
    int below(int n);                         // [0, n)
    int between(int lo, int hi);              // [lo, hi], both included
    bool chance(double p);

private:
    uint64_t mState;
};

}  // namespace assets
