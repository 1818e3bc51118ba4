// StableMath: the trigonometric and power functions whose bits must not depend on the C library.
#pragma once

namespace engine::stable {

// Built from +, -, *, / and sqrt only (which IEEE arithmetic rounds the same everywhere), in
// double precision, then rounded once to float: within 1 ulp of the exact value, and the same bits
// on every target. Anything that can change game state (aim, flight, moves, eased actions, node
// transforms used for hit tests) uses these instead of <cmath>. Special values follow the C
// library's conventions (signed zeros, infinities, NaN).

// Arguments beyond about ±1.6e6 radians are reduced less accurately (still reproducibly).
float sin(float radians);
float cos(float radians);
float atan2(float y, float x);
float pow(float base, float exponent);

} // namespace engine::stable
