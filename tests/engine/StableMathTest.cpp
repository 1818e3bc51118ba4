// The reproducible maths: within 1 ulp of the C library's double-precision results over dense
// tables, the C library's special values, and fixed bits for a few inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/StableMath.h"

namespace stable = engine::stable;

namespace {

// Distance in representable floats (0 for equal values, NaN to NaN).
int64_t ulpDistance(float a, float b) {
    // Two NaNs count as equal whatever their bits; a single one gives the largest int64_t, which
    // exceeds every tolerance here and so fails the check.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<int64_t>::max();
    const auto ordered = [](float f) {
        const int32_t bits = std::bit_cast<int32_t>(f);
        // Float bits are sign and magnitude, so negative values are flipped to make the integers
        // rise with the float. -0.0f has the bits of INT32_MIN and maps to 0, just like 0.0f; the
        // smallest negative subnormal maps to -1. Widening to 64 bits comes before the
        // subtraction.
        return bits < 0 ? int64_t(std::numeric_limits<int32_t>::min()) - bits : int64_t(bits);
    };
    return std::abs(ordered(a) - ordered(b));
}

// Gives count + 1 values with both ends included; count must be above zero, as it is the divisor.
// Each value is worked out from i instead of by repeated addition, so rounding errors do not pile
// up: span(0, 4, 800) gives 801 values 0.005 apart.
std::vector<float> span(float from, float to, int count) {
    std::vector<float> values;
    for (int i = 0; i <= count; ++i)
        values.push_back(from + (to - from) * float(i) / float(count));
    return values;
}

// The largest distance from the reference (the C library in double precision, rounded to float)
// over a table of inputs, and where it was met.
class WorstCase {
public:
    // The description is built only for a new worst case, which spares a string for each of the
    // other inputs. The comparison is strict, so the first of several equal distances is kept, and
    // the text stays empty when every result is exact.
    template <typename Describe> void note(float ours, double reference, Describe describe) {
        const int64_t d = ulpDistance(ours, static_cast<float>(reference));
        if (d > mUlps) {
            mUlps = d;
            mWhere = describe();
        }
    }
    int64_t ulps() const { return mUlps; }
    const std::string& where() const { return mWhere; }

private:
    int64_t mUlps = 0;
    std::string mWhere;
};

std::string call(const char* name, float a) {
    return std::string(name) + "(" + std::to_string(a) + ")";
}

std::string call(const char* name, float a, float b) {
    return std::string(name) + "(" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

} // namespace

// Joins four tables: fine steps near zero, coarse ones out to 1e5, a geometric run through small
// and large magnitudes, and five neighbouring floats around each multiple of pi/2, from one below
// it to three above.
TEST(StableMath, SineAndCosineStayWithinOneUlp) {
    std::vector<float> inputs = span(-20.0f, 20.0f, 400000);
    for (float x : span(-1e5f, 1e5f, 200000))
        inputs.push_back(x);
    for (float x = 1e-30f; x < 1e6f; x *= 1.01f) {
        inputs.push_back(x);
        inputs.push_back(-x);
    }
    // Near multiples of pi/2, where the reduction cancels most.
    for (int k = -1000; k <= 1000; ++k)
        for (float f = std::nextafter(float(k * 1.5707963267948966), -1e9f), n = 0; n < 5;
             ++n, f = std::nextafter(f, 1e9f))
            inputs.push_back(f);
    WorstCase sine;
    WorstCase cosine;
    for (float x : inputs) {
        sine.note(stable::sin(x), std::sin(double(x)), [x] { return call("sin", x); });
        cosine.note(stable::cos(x), std::cos(double(x)), [x] { return call("cos", x); });
    }
    EXPECT_LE(sine.ulps(), 1) << sine.where();
    EXPECT_LE(cosine.ulps(), 1) << cosine.where();
}

TEST(StableMath, Atan2StaysWithinOneUlpInEveryQuadrant) {
    // The even steps pass through 0 at i = 600, so pairing the axis with itself also covers points
    // on the axes and the origin. With the signed geometric values added there are roughly 1.9
    // million pairs.
    std::vector<float> axis = span(-1000.0f, 1000.0f, 1200);
    for (float v = 1e-6f; v < 1e6f; v *= 1.37f) {
        axis.push_back(v);
        axis.push_back(-v);
    }
    WorstCase worst;
    for (float y : axis) {
        for (float x : axis)
            worst.note(stable::atan2(y, x), std::atan2(double(y), double(x)),
                       [=] { return call("atan2", y, x); });
    }
    EXPECT_LE(worst.ulps(), 1) << worst.where();
}

TEST(StableMath, PowStaysWithinOneUlpOverTheEasingAndFrictionRanges) {
    WorstCase worst;
    const auto check = [&worst](float base, float exponent) {
        worst.note(stable::pow(base, exponent), std::pow(double(base), double(exponent)),
                   [=] { return call("pow", base, exponent); });
    };
    // Base 0 is in the table, so negative exponents ask for infinity and exponent 0 asks for 1.
    for (float base : span(0.0f, 4.0f, 800)) {
        for (float exponent : span(-12.0f, 12.0f, 960))
            check(base, exponent);
    }
    // Some results leave the float range: a base near 1e20 to the fifth is close to 1e100, which
    // becomes infinity when the reference is rounded to float, and 1e-20 to the fifth becomes 0.
    for (float base = 1e-20f; base < 1e20f; base *= 1.7f) {
        for (float exponent : {-3.5f, -1.0f, -0.25f, 0.3333f, 0.5f, 1.0f, 2.0f, 5.0f})
            check(base, exponent);
    }
    EXPECT_LE(worst.ulps(), 1) << worst.where();
}

TEST(StableMath, SpecialValuesFollowTheCLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float y, x;
    } atan2Cases[] = {{0.0f, 0.0f},   {-0.0f, 0.0f}, {0.0f, -0.0f},  {-0.0f, -0.0f}, {1.0f, 0.0f},
                      {-1.0f, -0.0f}, {0.0f, -3.0f}, {-0.0f, -3.0f}, {inf, inf},     {-inf, -inf},
                      {inf, 2.0f},    {2.0f, -inf},  {-2.0f, inf},   {nan, 1.0f},    {1.0f, nan}};
    for (const auto& c : atan2Cases) {
        const float expected = std::atan2(c.y, c.x);
        const float ours = stable::atan2(c.y, c.x);
        EXPECT_EQ(ulpDistance(ours, expected), 0) << "atan2(" << c.y << ", " << c.x << ") = " << ours;
        // ulpDistance takes 0.0f and -0.0f as equal, so the sign needs its own check: atan2(-0.0f,
        // 0.0f) must give -0.0f. The sign of a NaN carries no meaning and is left out.
        if (!std::isnan(expected)) {
            EXPECT_EQ(std::signbit(ours), std::signbit(expected)) << "atan2(" << c.y << ", " << c.x << ")";
        }
    }
    const struct {
        float base, exponent;
    } powCases[] = {{0.0f, 2.0f},  {0.0f, -1.0f},  {-0.0f, 3.0f},  {-0.0f, -3.0f},  {-0.0f, 0.5f},
                    {2.0f, 0.0f},  {nan, 0.0f},    {1.0f, nan},    {nan, 1.0f},     {-2.0f, 3.0f},
                    {-2.0f, 2.0f}, {-2.0f, 0.5f},  {2.0f, 200.0f}, {2.0f, -200.0f}, {0.5f, inf},
                    {0.5f, -inf},  {-1.0f, inf},   {inf, -1.0f},   {-inf, 3.0f},    {-inf, 0.5f},
                    {1e30f, 2.0f}, {2.0f, -140.5f}};
    for (const auto& c : powCases) {
        const float expected = std::pow(c.base, c.exponent);
        const float ours = stable::pow(c.base, c.exponent);
        // One ulp is allowed, since the table also has ordinary and subnormal results, such as 2
        // to the -140.5.
        EXPECT_LE(ulpDistance(ours, expected), 1) << "pow(" << c.base << ", " << c.exponent << ") = " << ours;
        if (!std::isnan(expected)) {
            EXPECT_EQ(std::signbit(ours), std::signbit(expected))
                << "pow(" << c.base << ", " << c.exponent << ")";
        }
    }
    for (float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(stable::sin(x)));
        EXPECT_TRUE(std::isnan(stable::cos(x)));
    }
    // -0.0f == 0.0f holds, so only the sign bit shows that the zero kept its sign.
    EXPECT_TRUE(std::signbit(stable::sin(-0.0f)));
    EXPECT_EQ(stable::cos(0.0f), 1.0f);
}

// The exact results, so a change of algorithm that moves any bit (and with it every recorded
// replay) is noticed.
TEST(StableMath, GoldenBits) {
    const struct {
        const char* what;
        std::function<float()> compute;
        uint32_t bits;
    } cases[] = {
        {"sin(1)", [] { return stable::sin(1.0f); }, 0x3f576aa4u},
        {"sin(100)", [] { return stable::sin(100.0f); }, 0xbf01a12eu},
        {"cos(0.7853982)", [] { return stable::cos(0.7853982f); }, 0x3f3504f3u},
        {"cos(-3.1)", [] { return stable::cos(-3.1f); }, 0xbf7fc752u},
        {"atan2(1, 2)", [] { return stable::atan2(1.0f, 2.0f); }, 0x3eed6338u},
        {"atan2(700, -3)", [] { return stable::atan2(700.0f, -3.0f); }, 0x3fc99c4au},
        {"pow(0.3, 2.5)", [] { return stable::pow(0.3f, 2.5f); }, 0x3d49e997u},
        {"pow(2, -4.6)", [] { return stable::pow(2.0f, -4.6f); }, 0x3d28e5a3u},
    };
    for (const auto& c : cases) {
        // Compares bits rather than values, with no tolerance. A failure prints the result as a
        // hexadecimal float and as bits, the form the table holds.
        EXPECT_EQ(std::bit_cast<uint32_t>(c.compute()), c.bits)
            << c.what << " = " << std::hexfloat << c.compute() << " bits 0x" << std::hex
            << std::bit_cast<uint32_t>(c.compute());
    }
}
