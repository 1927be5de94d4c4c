/*
 * Samples Easing::Evaluate at fixed points of progress and compares the results with known values.
 * Four curves share one parameterised check of start, end and middle, while Punch has its own test
 * because it ends at 0 instead of 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

namespace {

struct EasingCase {
    Ease ease;
    // Expected value at progress 0.5; for InSine that is 1 - cos(45°) = 0.2928932, for OutSine
    // sin(45°) = 0.7071068.
    float atHalf;
};

class EasingTest : public ::testing::TestWithParam<EasingCase> {};

TEST_P(EasingTest, EndpointsAndTheMiddle) {
    EXPECT_FLOAT_EQ(Easing::Evaluate(GetParam().ease, 0.0f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(GetParam().ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(GetParam().ease, 0.5f), GetParam().atHalf, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingTest,
                         ::testing::Values(EasingCase{Ease::Linear, 0.5f},
                                           EasingCase{Ease::InSine, 0.2928932f},
                                           EasingCase{Ease::OutSine, 0.7071068f},
                                           EasingCase{Ease::InOutSine, 0.5f}));

TEST(EasingPunchTest, RushesOutSwingsBackAndDiesOutAtTheStart) {
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Punch, 0.0f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Punch, 1.0f), 0.0f, 1e-6f);
    // All three start at 0, the curve's resting value, so highest and lowest measure the swing to
    // either side of it.
    float highest = 0.0f, lowest = 0.0f, lateSwing = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const float v = Easing::Evaluate(Ease::Punch, t);
        if (t <= 0.11f) highest = std::max(highest, v);
        lowest = std::min(lowest, v);
        if (t >= 0.5f) lateSwing = std::max(lateSwing, std::fabs(v));
        // ASSERT stops at the first sample that overshoots, instead of reporting up to 1001
        // failures.
        ASSERT_LE(v, 1.0f + 1e-5f);
    }
    EXPECT_GT(highest, 0.97f) << "about the full way within the first 11 %";
    EXPECT_LT(lowest, -0.2f) << "swings back past the start";
    EXPECT_LT(lateSwing, 0.15f) << "the swings shrink";
}

}  // namespace
