/*
 * Checks a Plane built from a normal and a point on it, with no engine or scene. One test takes
 * the signed distance of points, the other runs a table of rays against the plane z = 2. Normals
 * and directions of other lengths than one appear in both, and distances must still come out in
 * world units.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../math/MathAssertions.h"
#include "engine/physics/Plane.h"

namespace {

TEST(PlaneTest, DistanceToPointIsSignedAlongTheNormal) {
    // The normal of length 2 must be scaled to (0, 0, -1): z 4 then gives (4 - 5) * -1 = 1, not 2.
    const Plane plane({0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(Near(plane.Normal(), Vector3::back()));
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({3.0f, 4.0f, 4.0f}), 1.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({0.0f, 0.0f, 7.0f}), -2.0f);
}

TEST(PlaneTest, RaycastHitsOnlyInFrontOfTheOrigin) {
    // The plane z = 2, facing either way: the side it faces does not matter to a ray.
    struct Case {
        const char* name;
        Vector3 normal;
        Vector3 origin;
        Vector3 direction;
        std::optional<float> distance;
    };
    // In the slanted row (0, 3, 4) has length 5, so z grows by 0.8 per unit and the hit is at 2 /
    // 0.8 = 2.5.
    const Case cases[] = {
        {"straight on", Vector3::forward(), {0, 0, 0}, {0, 0, 1}, 2.0f},
        {"from the back side", Vector3::back(), {0, 0, 0}, {0, 0, 1}, 2.0f},
        {"slanted", Vector3::forward(), {0, 0, 0}, {0, 3, 4}, 2.5f},
        {"unnormalised direction", Vector3::forward(), {0, 0, 1}, {0, 0, 10}, 1.0f},
        {"behind the origin", Vector3::forward(), {0, 0, 3}, {0, 0, 1}, std::nullopt},
        {"parallel", Vector3::forward(), {0, 0, 0}, {1, 0, 0}, std::nullopt},
        {"origin on the plane", Vector3::forward(), {0, 0, 2}, {0, 0, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plane plane(c.normal, {5.0f, -1.0f, 2.0f});
        const Ray ray(c.origin, c.direction);
        const std::optional<float> hit = plane.Raycast(ray);
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(*hit, *c.distance, 1e-5f);
        EXPECT_NEAR(ray.GetPoint(*hit).z, 2.0f, 1e-5f);
    }
}

}  // namespace
