/*
 * Checks how TrackedHand components take over the state held by HandTracking. A test sets pose,
 * tracking and pinching per hand through static calls, then runs one engine step, after which the
 * hand's transform and flags are read. Two hands live in the scene, so that mixing them up would
 * show.
 */
#include <gtest/gtest.h>

#include "../math/MathAssertions.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/xr/HandTracking.h"
#include "engine/xr/TrackedHand.h"

namespace {

class TrackedHandTest : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};
    TrackedHand& left = MakeHand("left", Handedness::Left);
    TrackedHand& right = MakeHand("right", Handedness::Right);

    // Static, because the member initialisers above call it while the fixture is still being
    // built. The handedness is set before a frame runs, so the first step already reads the right
    // hand.
    static TrackedHand& MakeHand(const char* name, Handedness handedness) {
        TrackedHand& hand = SceneObject::Create(name).AddComponent<TrackedHand>();
        hand.handedness = handedness;
        return hand;
    }
};

TEST_F(TrackedHandTest, FollowsItsOwnHandWhileTracked) {
    const Pose pose{{0.1f, 1.2f, 0.4f}, Quaternion::Euler(10.0f, 20.0f, 30.0f)};
    HandTracking::SetPose(Handedness::Left, pose);
    HandTracking::SetTracked(Handedness::Left, true);
    HandTracking::SetPinching(Handedness::Left, true);
    engine.Step();

    EXPECT_TRUE(left.IsTracked());
    EXPECT_TRUE(left.IsPinching());
    EXPECT_FALSE(right.IsPinching());
    EXPECT_TRUE(Near(left.GetTransform().Position(), pose.position));
    EXPECT_TRUE(SameRotation(left.GetTransform().Rotation(), pose.rotation));
    EXPECT_FALSE(right.IsTracked());
    EXPECT_FALSE(HandTracking::IsPinching(Handedness::Right));
    // No pose was set for the right hand and it is not tracked, so it remains where it was
    // created.
    EXPECT_TRUE(Near(right.GetTransform().Position(), Vector3::zero()));
}

TEST_F(TrackedHandTest, FollowsUnderAParentAndStaysWhereLastSeenOnceLost) {
    Transform& rig = SceneObject::Create("rig").GetTransform();
    // The rig is moved and turned so that a pose written as local values would end up elsewhere;
    // the checks below read world position and rotation.
    rig.SetPosition({0.0f, 1.0f, 0.0f});
    rig.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    right.GetTransform().SetParent(&rig, false);

    HandTracking::SetTracked(Handedness::Right, true);
    HandTracking::SetPose(Handedness::Right, {{1.0f, 2.0f, 3.0f}, Quaternion::identity()});
    engine.Step();
    EXPECT_TRUE(Near(right.GetTransform().Position(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(SameRotation(right.GetTransform().Rotation(), Quaternion::identity()));

    HandTracking::SetTracked(Handedness::Right, false);
    // The pose changes while tracking is off. The hand must ignore it, although GetPose already
    // returns the new position, as the last check shows.
    HandTracking::SetPose(Handedness::Right, {{9.0f, 9.0f, 9.0f}, Quaternion::identity()});
    engine.Step();
    EXPECT_TRUE(Near(right.GetTransform().Position(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Near(HandTracking::GetPose(Handedness::Right).position, {9.0f, 9.0f, 9.0f}));
}

}  // namespace
