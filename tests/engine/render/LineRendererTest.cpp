/*
 * Checks that a LineRenderer keeps points only at indices below its count, with out-of-range
 * writes ignored and out-of-range reads giving zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/LineRenderer.h"

namespace {

TEST(LineRendererTest, PointsInsideTheCountAreKeptOthersIgnored) {
    VirtualClock clock;
    Engine engine{clock};
    LineRenderer& line = SceneObject::Create("ray").AddComponent<LineRenderer>();
    ASSERT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), Vector3::forward());

    line.SetPosition(1, {0.0f, 0.0f, 3.0f});
    line.SetPosition(2, {9.0f, 9.0f, 9.0f});
    line.SetPosition(-1, {9.0f, 9.0f, 9.0f});
    EXPECT_EQ(line.GetPosition(1), Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(line.GetPosition(2), Vector3::zero());

    // The earlier write to index 2 came while the count was 2, so it must not show up now that the
    // index exists.
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(2), Vector3::zero()) << "new points start at the origin";
    // A negative count is taken as 0.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.PositionCount(), 0);
}

}  // namespace
