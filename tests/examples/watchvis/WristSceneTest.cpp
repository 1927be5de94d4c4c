/*
 * Checks that the wrist scene calibrates its watch tracker from the pose of the right hand and
 * afterwards moves the tracker with that hand. The tests set the hand's tracking state and pose
 * directly and step a frame for the scene to take them in.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/xr/HandTracking.h"
#include "examples/watchvis/WristScene.h"
#include "tests/components/watchtracker/WatchFeed.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

using namespace Kavu::Examples;

class WristSceneTest : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};
    WatchFeed feed{engine};
    WristScene scene = BuildWristScene(engine, feed.manager, Handedness::Right);

    static void PoseHand(Pose pose) {
        HandTracking::SetTracked(Handedness::Right, true);
        HandTracking::SetPose(Handedness::Right, pose);
    }
};

TEST_F(WristSceneTest, TheHandAtTheCalibrationPoseCalibratesAndThenCarriesTheWatch) {
    feed.Connect();
    WatchFeed::Orientation(Quaternion::identity());
    // This pose is away from the calibration pose, so a tracked hand and a connected watch alone
    // must not calibrate.
    PoseHand({{0.3f, 0.0f, 0.3f}, Quaternion::identity()});
    engine.Step();
    EXPECT_FALSE(scene.tracker->IsCalibrated());
    const Vector3 waiting = scene.tracker->GetTransform().Position();

    PoseHand(scene.calibrationPose);
    engine.Step();
    ASSERT_TRUE(scene.tracker->IsCalibrated());
    // The frame that calibrates leaves the tracker where it waited; it follows the hand from the
    // next frame on.
    EXPECT_TRUE(Near(scene.tracker->GetTransform().Position(), waiting));

    // The watch sits on the wrist, behind the hand's origin and on top of it, wherever the hand goes.
    const Pose moved{{0.1f, 0.2f, 0.5f}, Quaternion::identity()};
    // With an identity rotation the two offsets add to the hand's position without being turned.
    PoseHand(moved);
    engine.Step();
    EXPECT_TRUE(Near(scene.tracker->GetTransform().Position(),
                     moved.position + scene.tracker->handToWristOffset + scene.tracker->wristToWatchOffset));
    EXPECT_TRUE(Near(scene.hand->GetTransform().Position(), moved.position));
}

}  // namespace
