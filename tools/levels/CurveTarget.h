// CurveTarget: the win rate the tuner aims a level at, for the novice and for the casual player: the
// opening levels as sure as they can be, then a steady fall to inside the last block's band, the
// breathers above that line and the set pieces a little below it.
#pragma once

#include <string>

class CurveTarget {
public:
    // The aimed win rate (0 to 1); nothing is aimed for the expert (it must only win).
    static double of(const std::string& player, int level);
};
