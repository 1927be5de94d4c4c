/*
 * Checks two components that follow a RaySelector's hit: ScaleOnHit, which shrinks a cursor while
 * the ray hits nothing, and SnapToSelected, which moves a cursor and a line's end to the hit
 * point. The fixture supplies the ray, the selector and the wall; PointAt chooses between hit and
 * miss, and the next frame brings the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "shell/apps/ScaleOnHit.h"
#include "shell/apps/SnapToSelected.h"
#include "shell/input/RayProvider.h"
#include "shell/input/RaySelector.h"
#include "shell/input/SetStartingRayProvider.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

// A ray from the origin along +z and a wall whose front face is 4 m ahead; pointing the ray away makes it
// hit nothing.
class RayBehavioursTest : public ShellSceneFixture {
protected:
    // Declared first because the initializer of start refers to it.
    RayProvider& source = Add<RayProvider>("Ray");
    SetStartingRayProvider& start =
        Add<SetStartingRayProvider>("Start", [&](SetStartingRayProvider& s) { s.rayProvider = &source; });
    RaySelector& selector = Add<RaySelector>("Selector");

    RayBehavioursTest() {
        SceneObject& wall = engine.CreateObject("Wall");
        wall.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        // Centre at z = 5 and depth 2 put the front face at 5 - 1 = 4.
        wall.AddComponent<BoxCollider>().size = {20.0f, 20.0f, 2.0f};
    }
    void PointAt(float degreesRight) {
        source.GetTransform().SetRotation(Quaternion::Euler(0.0f, degreesRight, 0.0f));
    }
};

TEST_F(RayBehavioursTest, ScaleOnHitFlattensWhileNothingIsHitAndComesBackOnAHit) {
    ScaleOnHit& cursor = Add<ScaleOnHit>("Cursor", [&](ScaleOnHit& s) {
        // Depth differs from width and height, so the test can see that z is left alone.
        s.GetTransform().SetLocalScale({0.1f, 0.1f, 0.3f});
        s.raySelector = &selector;
        s.scaleSpeed = 20.0f;
    });
    PointAt(180.0f);
    // At speed 20 a second is ample: 2% of the gap closes per 1 ms frame, leaving almost nothing
    // after 1000 frames.
    engine.RunFor(1.0f);
    EXPECT_LT(cursor.GetTransform().LocalScale().x, 1e-3f);
    EXPECT_FLOAT_EQ(cursor.GetTransform().LocalScale().z, 0.3f);

    PointAt(0.0f);
    // From nearly zero, one frame adds 0.1 x 20 x 0.001 = 0.002.
    engine.Step();
    // One frame closes scaleSpeed x dt of the gap.
    EXPECT_NEAR(cursor.GetTransform().LocalScale().x, 0.1f * 20.0f * kFrameSeconds, 1e-3f);
    engine.RunFor(1.0f);
    EXPECT_NEAR(cursor.GetTransform().LocalScale().x, 0.1f, 1e-4f);
}

TEST_F(RayBehavioursTest, SnapToSelectedPutsTheCursorAndTheLineEndOnTheHitPoint) {
    LineRenderer& line = AddChild<LineRenderer>(source.Object(), "Line", [](LineRenderer& l) {
        // The line needs its length before the cursor is created, since the cursor takes scaleZ
        // from this end point.
        l.SetPosition(1, {0.0f, 0.0f, 10.0f});
    });
    SnapToSelected& cursor = AddChild<SnapToSelected>(source.Object(), "Cursor",
                                                      [&](SnapToSelected& s) { s.lineRenderer = &line; });
    EXPECT_FLOAT_EQ(cursor.scaleZ, 10.0f);
    // The test assigns neither worldToLocal nor raySelector; the component fills both in when it
    // is created.
    ASSERT_TRUE(cursor.worldToLocal);
    EXPECT_EQ(cursor.worldToLocal->GetTransform().Parent(), &source.GetTransform());
    EXPECT_EQ(cursor.raySelector.Get(), &selector);  // found in the scene

    engine.Step();
    EXPECT_EQ(cursor.GetTransform().Position(), (Vector3{0.0f, 0.0f, 4.0f}));
    EXPECT_EQ(line.GetPosition(1), (Vector3{0.0f, 0.0f, 4.0f}));

    PointAt(180.0f);
    engine.Step();
    // On a miss the line returns to its original length of 10, in the source's local space, so
    // turning the source does not change the value.
    EXPECT_EQ(line.GetPosition(1), (Vector3{0.0f, 0.0f, 10.0f}));
}

}  // namespace
