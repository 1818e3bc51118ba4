// StableMath: range reduction and series in double precision, rounded once to float.
#include "engine/base/StableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::stable {
namespace {

// Computes sin, cos, atan2 and pow from its own series instead of the platform's versions, whose
// last bits can differ between math libraries. The public functions settle special inputs such as
// NaN and infinity first, then work in double and narrow the result to float. sin and cos share
// one reduction by quarter turns, atan2 goes through atanUnit, and pow chains log2Of and exp2Of.
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 as a 33-bit head (so that k * head is exact for |k| < 2^20) and the rest.
constexpr double kHalfPiHead = 1.57079632673412561417e+00;
constexpr double kHalfPiTail = 6.07710050650619224932e-11;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kLog2E = 1.44269504088896338700e+00;

bool isNaN(double v) {
    // NaN is the only value unequal to itself, so the build must not use options that assume NaN
    // never occurs.
    return v != v;
}

bool isInfinite(double v) {
    return v == std::numeric_limits<double>::infinity() || v == -std::numeric_limits<double>::infinity();
}

// Rounds to the nearest integer, ties away from zero; |v| < 2^52.
double nearest(double v) {
    // Negative values are mirrored: -2.5 gives -floor(3.0) = -3, where floor(v + 0.5) would give
    // -2.
    return v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
}

// Taylor series on |r| <= pi/4: the first omitted terms are below 1e-16.
double sinKernel(double r) {
    const double r2 = r * r;
    return r + r * r2 *
                   (-1.0 / 6 +
                    r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
                                                                r2 * (-1.0 / 39916800 +
                                                                      r2 * (1.0 / 6227020800 +
                                                                            r2 * (-1.0 / 1307674368000)))))));
}

double cosKernel(double r) {
    const double r2 = r * r;
    return 1.0 +
           r2 * (-1.0 / 2 +
                 r2 * (1.0 / 24 +
                       r2 * (-1.0 / 720 +
                             r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600 +
                                                                              r2 * (-1.0 / 87178291200)))))));
}

// sin(x + quadrant * pi/2) from the reduced r.
double sinFromQuadrant(double r, int64_t quadrant) {
    // The mask is a modulo 4 that also works for negatives: -1 becomes 3, and -cos(r) is indeed
    // sin(r - pi/2).
    switch (quadrant & 3) {
    case 0:
        return sinKernel(r);
    case 1:
        return cosKernel(r);
    case 2:
        return -sinKernel(r);
    default:
        return -cosKernel(r);
    }
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x); returns r, sets k.
double reduce(double x, int64_t& k) {
    const double n = nearest(x * kTwoOverPi);
    k = static_cast<int64_t>(n);
    // The exact head product goes first because it cancels most of x; the tail then restores the
    // missing digits. For x = 3, n is 2 and r about -0.1416.
    return (x - n * kHalfPiHead) - n * kHalfPiTail;
}

double sinOf(double x) {
    int64_t k = 0;
    const double r = reduce(x, k);
    return sinFromQuadrant(r, k);
}

// atan on 0 <= t <= 1: shifted to |u| <= tan(pi/8), halved once, then the odd series.
double atanUnit(double t) {
    double offset = 0.0;
    if (t > 0.41421356237309503) {
        offset = kQuarterPi;
        // Uses atan(t) = pi/4 + atan((t - 1) / (t + 1)); t = 0.5 becomes -1/3.
        t = (t - 1.0) / (t + 1.0);
    }
    // The half-angle identity shrinks the argument to about 0.2 at most, so the series can stop at
    // the 21st power.
    const double half = t / (1.0 + std::sqrt(1.0 + t * t));
    const double h2 = half * half;
    double series = 0.0;
    // Subtracting the running sum yields the alternating signs of h - h^3/3 + h^5/5.
    for (int n = 21; n >= 3; n -= 2)
        series = h2 * (1.0 / n - series);
    return offset + 2.0 * (half - half * series);
}

// log2 of a finite positive normal double.
double log2Of(double x) {
    int exponent = 0;
    double m = std::frexp(x, &exponent); // x = m * 2^exponent, 0.5 <= m < 1
    // Centres m around 1 to keep s small. For x = 8, frexp gives 0.5 and 4, this makes them 1 and
    // 3, and the result is exactly 3.
    if (m < 0.70710678118654752) {
        m *= 2.0;
        --exponent;
    }
    // ln m = 2 atanh(s), |s| <= 0.1716.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double series = 0.0;
    for (int n = 23; n >= 3; n -= 2)
        series = s2 * (1.0 / n + series);
    const double lnM = 2.0 * (s + s * series);
    return exponent + lnM * kLog2E;
}

// 2^z for |z| < 2000.
double exp2Of(double z) {
    // Splits off a whole power for ldexp: z = 3.25 gives k = 3 and leaves 0.25 * ln 2 for the
    // series.
    const double k = nearest(z);
    const double f = (z - k) * kLn2; // |f| <= 0.347
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= f / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

bool isOddInteger(double v) {
    // From 2^53 upwards every double is even, hence the limit; fabs lets -3 match 1.0 too.
    return std::fabs(v) < 9007199254740992.0 && std::fmod(std::fabs(v), 2.0) == 1.0;
}

bool isInteger(double v) {
    return std::floor(v) == v;
}

} // namespace

float sin(float radians) {
    const double x = radians;
    if (isNaN(x) || isInfinite(x))
        return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0)
        return radians; // keeps the sign of zero
    return static_cast<float>(sinOf(x));
}

float cos(float radians) {
    const double x = radians;
    if (isNaN(x) || isInfinite(x))
        return std::numeric_limits<float>::quiet_NaN();
    int64_t k = 0;
    const double r = reduce(x, k);
    // One quadrant further than sin, because cos(x) = sin(x + pi/2).
    return static_cast<float>(sinFromQuadrant(r, k + 1));
}

float atan2(float y, float x) {
    const double dy = y;
    const double dx = x;
    if (isNaN(dy) || isNaN(dx))
        return std::numeric_limits<float>::quiet_NaN();
    // signbit also sees negative zero, so atan2(0, -0.0) gives pi.
    const bool negativeX = std::signbit(x);
    double angle = 0.0;
    if (dy == 0.0) {
        angle = negativeX ? kPi : 0.0;
    } else if (dx == 0.0) {
        angle = kHalfPi;
    } else if (isInfinite(dx) && isInfinite(dy)) {
        angle = negativeX ? 3.0 * kQuarterPi : kQuarterPi;
    } else if (isInfinite(dx)) {
        angle = negativeX ? kPi : 0.0;
    } else if (isInfinite(dy)) {
        angle = kHalfPi;
    } else {
        const double ax = std::fabs(dx);
        const double ay = std::fabs(dy);
        // Dividing the smaller by the larger keeps the ratio within 0..1: y = 2, x = 1 gives pi/2
        // - atan(0.5), about 1.107.
        angle = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
        if (negativeX)
            angle = kPi - angle;
    }
    const float result = static_cast<float>(angle);
    // The angle so far belongs to the upper half plane; the sign of y, even of -0.0, mirrors it.
    return std::signbit(y) ? -result : result;
}

float pow(float base, float exponent) {
    const double x = base;
    const double y = exponent;
    // Must precede the NaN test, because NaN to the power 0 and 1 to the power NaN are both 1.
    if (y == 0.0 || x == 1.0)
        return 1.0f;
    if (isNaN(x) || isNaN(y))
        return std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (isInfinite(y)) {
        const double ax = std::fabs(x);
        if (ax == 1.0)
            return 1.0f;
        return static_cast<float>((ax > 1.0) == (y > 0.0) ? inf : 0.0);
    }
    bool negate = false;
    if (std::signbit(x)) {
        // A negative finite base has no real result for a fractional exponent. Zero and infinity
        // do, so they call again with the sign removed.
        if (!isInteger(y))
            return x == 0.0 || isInfinite(x) ? static_cast<float>(pow(-base, exponent))
                                             : std::numeric_limits<float>::quiet_NaN();
        negate = isOddInteger(y);
    }
    const double ax = std::fabs(x);
    double magnitude = 0.0;
    if (ax == 0.0) {
        magnitude = y > 0.0 ? 0.0 : inf;
    } else if (isInfinite(ax)) {
        magnitude = y > 0.0 ? inf : 0.0;
    } else {
        const double z = y * log2Of(ax);
        // Beyond 200 either way the result is outside float's range, and the cut keeps exp2Of
        // within its limit.
        magnitude = z > 200.0 ? inf : z < -200.0 ? 0.0 : exp2Of(z);
    }
    const float result = static_cast<float>(magnitude);
    return negate ? -result : result;
}

} // namespace engine::stable
