/*
 * Pins down the scalar helpers and the noise function. The helpers are checked against a table of
 * inputs worked out by hand, with emphasis on the edges: clamping, reversed and empty ranges,
 * negative input and halves. The noise is checked first for its general character, which is range,
 * smoothness, spread and variation along one axis, and then for exact values, since results that
 * were recorded once must stay reproducible to the last bit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Mathf.h"

namespace {

// One row of the table; the text is printed when the row fails, as all rows share one check.
struct ScalarCase {
    const char* what;
    float actual;
    float expected;
};

TEST(MathfTest, ScalarHelpers) {
    // Some rows worked out: SmoothStep at 0.25 is 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, and from
    // 10 to 20 that becomes 11.5625. InverseLerp(4, 2, 3.5) is -0.5 / -2 = 0.25. PingPong(5, 2)
    // has a period of 4, so it reads like 1. Integer results are cast to fit the float columns.
    const ScalarCase cases[] = {
        {"Clamp below", Mathf::Clamp(-1.0f, 0.0f, 2.0f), 0.0f},
        {"Clamp above", Mathf::Clamp(3.0f, 0.0f, 2.0f), 2.0f},
        {"Clamp inside", Mathf::Clamp(1.5f, 0.0f, 2.0f), 1.5f},
        {"Clamp int", static_cast<float>(Mathf::Clamp(7, 1, 5)), 5.0f},
        {"Clamp01", Mathf::Clamp01(1.2f), 1.0f},
        {"Lerp clamps t", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"Lerp middle", Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f},
        {"LerpUnclamped overshoots", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp", Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f},
        {"InverseLerp clamps", Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f},
        {"InverseLerp reversed", Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f},
        {"InverseLerp empty range", Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"MoveTowards step", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards down", Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f},
        {"MoveTowards arrives", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"SmoothStep middle", Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f},
        {"SmoothStep quarter", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        {"SmoothStep range", Mathf::SmoothStep(10.0f, 20.0f, 0.25f), 11.5625f},
        {"SmoothStep clamps", Mathf::SmoothStep(0.0f, 1.0f, 2.0f), 1.0f},
        {"Repeat above", Mathf::Repeat(7.0f, 3.0f), 1.0f},
        {"Repeat negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"PingPong rising", Mathf::PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong falling", Mathf::PingPong(2.5f, 2.0f), 1.5f},
        {"PingPong second period", Mathf::PingPong(5.0f, 2.0f), 1.0f},
        {"Sign zero", Mathf::Sign(0.0f), 1.0f},
        {"Sign negative", Mathf::Sign(-2.0f), -1.0f},
        {"RoundToInt half down to even", static_cast<float>(Mathf::RoundToInt(2.5f)), 2.0f},
        {"RoundToInt half up to even", static_cast<float>(Mathf::RoundToInt(3.5f)), 4.0f},
        {"RoundToInt negative half", static_cast<float>(Mathf::RoundToInt(-2.5f)), -2.0f},
        {"RoundToInt nearest", static_cast<float>(Mathf::RoundToInt(2.6f)), 3.0f},
        {"Deg2Rad", 180.0f * Mathf::Deg2Rad, Mathf::PI},
        {"Rad2Deg", Mathf::PI * Mathf::Rad2Deg, 180.0f},
    };
    // Allows a few units in the last place, which the conversions between degrees and radians
    // need.
    for (const ScalarCase& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

TEST(MathfTest, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 is accepted at a million, while 0.001 is too much
    // at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Next to zero only a tiny absolute difference passes, and 1e-30 is already far beyond it.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, PerlinNoiseStaysInRangeAndIsSmooth) {
    // The extremes start at the opposite ends of the range, so the first samples replace them.
    float lowest = 1.0f, highest = 0.0f, sum = 0.0f;
    int samples = 0;
    // These steps do not divide a lattice cell evenly, so the samples fall at many different
    // places within the cells.
    for (float x = -20.0f; x < 20.0f; x += 0.137f) {
        for (float y = -3.0f; y < 3.0f; y += 0.291f) {
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // A step of 0.001 may change the value by 0.01 at most, so a break at a cell border
            // would show.
            EXPECT_NEAR(Mathf::PerlinNoise(x + 0.001f, y), n, 0.01f) << "jump at " << x << ", " << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            sum += n;
            ++samples;
        }
    }
    // A constant 0.5 would pass everything above; the two limits after this line demand a real
    // spread around the middle.
    EXPECT_NEAR(sum / static_cast<float>(samples), 0.5f, 0.05f);
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
}

TEST(MathfTest, PerlinNoiseVariesAlongTheAxisTheShellSamples) {
    // Wind drift reads N(v, 0); the noise must not be flat there.
    float lowest = 1.0f, highest = 0.0f;
    for (float v = 0.0f; v < 50.0f; v += 0.1f) {
        lowest = std::min(lowest, Mathf::PerlinNoise(v, 0.0f));
        highest = std::max(highest, Mathf::PerlinNoise(v, 0.0f));
    }
    EXPECT_GT(highest - lowest, 0.3f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f) << "lattice points sit at the middle";
    // The same input must give exactly the same result, hence no tolerance.
    EXPECT_EQ(Mathf::PerlinNoise(1.25f, 2.5f), Mathf::PerlinNoise(1.25f, 2.5f));
}

TEST(MathfTest, PerlinNoiseOnTheRowZeroIsThatOfEveryRowThatRepeatsIt) {
    // The lattice repeats every 256 cells, so rows 0, 256 and -256 carry the same noise; row 0 has a
    // shorter way of its own, which must give the same bits.
    const float xs[] = {0.0f,     0.3f,    -0.3f,    1.0f, 254.99f, 255.5f,
                        255.999f, -255.5f, 4097.25f, 9e6f, -9e6f,   3e9f};
    for (const float x : xs)
        for (const float y : {0.0f, -0.0f}) {
            // Negative zero compares equal to zero but has other bits, so it is tried as well.
            EXPECT_EQ(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x, 256.0f)) << x << ", " << y;
            EXPECT_EQ(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x, -256.0f)) << x << ", " << y;
        }
}

TEST(MathfTest, PerlinNoiseKeepsItsValues) {
    // Drifts recorded before depend on these exact values, on and off the lattice rows.
    struct Sample {
        float x, y, noise;
    };
    const Sample samples[] = {
        {0.3f, 0.0f, 0.374462008f},     {1.7f, 0.0f, 0.5f},
        {-2.45f, 0.0f, 0.366546482f},   {12.9f, 0.0f, 0.50385201f},
        {300.2f, 0.0f, 0.40578717f},    {0.5f, 0.5f, 0.3125f},
        {3.1f, -4.6f, 0.474951446f},    {-7.77f, 2.25f, 0.378058195f},
        {100.01f, 55.5f, 0.505005956f}, {0.999f, 0.001f, 0.499499559f},
    };
    // Compared exactly, not within a tolerance: nine significant digits are enough to name one
    // float.
    for (const Sample& sample : samples)
        EXPECT_EQ(Mathf::PerlinNoise(sample.x, sample.y), sample.noise) << sample.x << ", " << sample.y;
}

}  // namespace
