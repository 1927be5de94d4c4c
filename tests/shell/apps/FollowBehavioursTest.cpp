/*
 * Checks the behaviours that ease an object towards a target and stop short of it at a rest
 * distance or rest angle. Each follower is created at a given position with the shared target,
 * tuned, and then run on the engine's frames. The step shrinks with the distance left beyond the
 * rest limit, so the tests look for a value just outside the limit and not for an exact arrival.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "shell/apps/SmoothFollow.h"
#include "shell/apps/SmoothFollowHeight.h"
#include "shell/apps/SmoothLookAt.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

class FollowBehavioursTest : public EngineFixture {
protected:
    SceneObject& target = engine.CreateObject("Target");

    template <class T>
    T& AddFollower(Vector3 position) {
        SceneObject& object = engine.CreateObject("Follower");
        object.GetTransform().SetPosition(position);
        T& follower = object.AddComponent<T>();
        follower.target = &target;
        return follower;
    }
};

TEST_F(FollowBehavioursTest, SmoothFollowStaysWithinTheRestDistanceAndCatchesUpBeyondIt) {
    // A distance of 0.4 is inside the rest distance of 0.5, so the follower must not move at all.
    target.GetTransform().SetPosition({0.4f, 0.0f, 0.0f});
    SmoothFollow& follower = AddFollower<SmoothFollow>(Vector3::zero());
    follower.restDistance = 0.5f;
    follower.followSpeed = 2.0f;
    engine.RunFor(1.0f);
    EXPECT_EQ(follower.GetTransform().Position(), Vector3::zero());

    target.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    engine.Step();
    // t = (3 - 0.5) x 2 x dt of one frame
    const float expected = 3.0f * 2.5f * 2.0f * std::chrono::duration<float>(engine.FrameInterval()).count();
    // The factor t is applied to the whole gap of 3, not to the 2.5 beyond the rest distance. With
    // a frame of 1/60 s, t is 0.083 and the step is 0.25.
    EXPECT_NEAR(follower.GetTransform().Position().x, expected, 1e-3f);
    engine.RunFor(5.0f);
    EXPECT_LT(Vector3::Distance(follower.GetTransform().Position(), target.GetTransform().Position()), 0.51f);
}

TEST_F(FollowBehavioursTest, SmoothFollowHeightMovesOnlyVertically) {
    // The target is also away from the follower in x and z, so a sideways pull would show.
    target.GetTransform().SetPosition({5.0f, 2.0f, 5.0f});
    SmoothFollowHeight& follower = AddFollower<SmoothFollowHeight>({1.0f, 0.0f, -1.0f});
    follower.restDistance = 0.1f;
    follower.followSpeed = 3.0f;
    engine.RunFor(5.0f);
    const Vector3 position = follower.GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.z, -1.0f);
    // The catch-up slows as it nears the rest distance and never enters it.
    EXPECT_GT(position.y, 1.8f);
    // The limit is the target's height less the rest distance, 2 - 0.1 = 1.9, plus a little for
    // rounding.
    EXPECT_LE(position.y, 1.9f + 1e-5f);
}

TEST_F(FollowBehavioursTest, SmoothLookAtAtEyeLevelTurnsToTheLevelHeadingAndStopsWithinTheRestAngle) {
    // Looking down 45 degrees, heading 90 degrees to the right.
    target.GetTransform().SetRotation(Quaternion::Euler(45.0f, 90.0f, 0.0f));
    SmoothLookAt& follower = AddFollower<SmoothLookAt>(Vector3::zero());
    // Only the target's heading of 90 degrees is followed; its 45 degrees of pitch must be left
    // out.
    follower.keepAtEyeLevel = true;
    follower.restAngle = 5.0f;
    follower.followSpeed = 50.0f;
    engine.RunFor(5.0f);
    const Quaternion level = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    const float angle = Quaternion::Angle(follower.GetTransform().Rotation(), level);
    // The turn slows as it nears the rest angle and never passes it.
    EXPECT_NEAR(angle, 5.0f, 0.2f);
    EXPECT_GE(angle, 5.0f - 1e-3f);
    // A forward vector without height shows that no pitch crept in on the way.
    EXPECT_NEAR(follower.GetTransform().Forward().y, 0.0f, 1e-5f);
}

}  // namespace
