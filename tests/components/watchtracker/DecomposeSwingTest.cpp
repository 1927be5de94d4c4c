/*
 * Checks how WatchTracker::DecomposeSwing splits a rotation: the twist about the given axis is
 * taken off and the swing that remains comes back. One table holds input, axis and expected swing,
 * and a single loop runs its rows through the function and the component comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/components/WatchTracker.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

// Component by component: the sign of the result matters here, not only the rotation.
::testing::AssertionResult SameComponents(Quaternion actual, Quaternion expected) {
    const float error = std::fabs(actual.x - expected.x) + std::fabs(actual.y - expected.y) +
                        std::fabs(actual.z - expected.z) + std::fabs(actual.w - expected.w);
    // The four differences are summed, so the bound covers them together; a NaN component makes
    // the comparison false and fails the check.
    if (error < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

TEST(DecomposeSwingTest, TakesTheTwistAboutTheAxisOff) {
    const Quaternion swing = Quaternion::AngleAxis(30.0f, Vector3::right());
    const Quaternion twist = Quaternion::AngleAxis(50.0f, Vector3::forward());
    const Quaternion q(0.1f, -0.2f, 0.3f, -0.927362f);
    struct Case {
        const char* name;
        Quaternion q;
        Vector3 axis;
        Quaternion swing;
    };
    // With a zero axis there is no twist to project, so these rows pin the sign: w = -0.927362
    // gives the negated quaternion, whose w is positive, while w = 0 leaves the input as it is.
    const Case cases[] = {
        {"zero axis, w positive",
         {0.1f, -0.2f, 0.3f, 0.927362f},
         Vector3::zero(),
         {0.1f, -0.2f, 0.3f, 0.927362f}},
        {"zero axis, w negative", q, Vector3::zero(), {-0.1f, 0.2f, -0.3f, 0.927362f}},
        {"zero axis, w zero", {0.6f, 0.0f, 0.8f, 0.0f}, Vector3::zero(), {0.6f, 0.0f, 0.8f, 0.0f}},
        {"pure twist", twist, Vector3::forward(), Quaternion::identity()},
        {"pure swing", swing, Vector3::forward(), swing},
        {"swing after twist", swing * twist, Vector3::forward(), swing},
        {"axis of any length", swing * twist, {0.0f, 0.0f, 5.0f}, swing},
        {"other axis", Quaternion::AngleAxis(70.0f, Vector3::up()), Vector3::up(), Quaternion::identity()},
        // Half a turn about x has no part along z and no w: the twist falls back to the identity.
        {"half turn across the axis", {1.0f, 0.0f, 0.0f, 0.0f}, Vector3::forward(), {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    // EXPECT rather than ASSERT, so one failing row doesn't hide the rows after it.
    for (const Case& c : cases)
        EXPECT_TRUE(SameComponents(WatchTracker::DecomposeSwing(c.q, c.axis), c.swing)) << c.name;
}

}  // namespace
