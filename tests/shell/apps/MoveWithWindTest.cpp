/*
 * Checks the drift MoveWithWind gives an object: none without turbulence, otherwise an upward
 * wander within fixed limits. AddDrifter places the object before adding the component, and the
 * engine then runs for several simulated seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "shell/apps/MoveWithWind.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

class MoveWithWindTest : public EngineFixture {
protected:
    MoveWithWind& AddDrifter(Vector3 position) {
        SceneObject& object = engine.CreateObject("Bubble");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MoveWithWind>();
    }
};

TEST_F(MoveWithWindTest, NoTurbulenceLeavesTheObjectWhereItIs) {
    MoveWithWind& drifter = AddDrifter({2.0f, 1.0f, 0.0f});
    drifter.turbulence = 0.0f;
    engine.RunFor(3.0f);
    EXPECT_EQ(drifter.GetTransform().Position(), (Vector3{2.0f, 1.0f, 0.0f}));
    // The age advances even when nothing moves.
    EXPECT_NEAR(drifter.age, 3.0f, 0.02f);
}

TEST_F(MoveWithWindTest, TheDriftRisesAndWandersWithinTheTurbulence) {
    for (const Vector3 start :
         {Vector3{2.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.3f, -2.0f}, Vector3{-1.4f, 0.7f, 1.4f}}) {
        // Turbulence keeps its default, which the 0.6 in the limits must match: 0.5 x 0.6 x 10 = 3
        // sideways and 0.75 x 0.6 x 10 = 4.5 upwards.
        MoveWithWind& drifter = AddDrifter(start);
        engine.RunFor(10.0f);
        const Vector3 moved = drifter.GetTransform().Position() - start;
        // Noise stays within 0..1: a horizontal axis moves at most half the turbulence per second, the
        // vertical one between a quarter down and three quarters up.
        EXPECT_LE(std::fabs(moved.x), 0.5f * 0.6f * 10.0f + 0.01f);
        EXPECT_LE(std::fabs(moved.z), 0.5f * 0.6f * 10.0f + 0.01f);
        // The noise range alone would allow a fall of 1.5, so this relies on the noise evening out
        // over ten seconds.
        EXPECT_GT(moved.y, 0.0f);
        EXPECT_LE(moved.y, 0.75f * 0.6f * 10.0f + 0.01f);
        SceneObject::Destroy(drifter.Object());
    }
}

}  // namespace
