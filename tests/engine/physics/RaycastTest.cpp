/*
 * Casts one ray from the world origin into a small scene and checks which object is hit, how far
 * away and at which point. Each row of kCases holds a function that builds its scene, and the test
 * calls it just before the cast, so the objects are made while the fixture's engine exists and not
 * when the table is initialised. The rows cover scale and parents, switched-off objects, layers,
 * odd directions, limits and origins inside a shape.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/physics/PlacedColliders.h"

namespace {

// One scene and the cast made into it. The direction need not have unit length, but the expected
// distance is always in world units.
struct RaycastCase {
    std::string name;
    std::function<void()> build;
    Vector3 direction;
    float maxDistance;
    int layerMask;
    // The object hit and the distance; nothing for a miss.
    std::optional<std::pair<std::string, float>> expected;
};

class RaycastTest : public EngineFixture, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(RaycastTest, FromTheOrigin) {
    const RaycastCase& c = GetParam();
    c.build();
    const std::optional<RaycastHit> hit =
        Physics::Raycast(Vector3::zero(), c.direction, c.maxDistance, c.layerMask);
    if (!c.expected) {
        // The streamed message is evaluated only when the expectation fails, that is when there is
        // a hit, so hit is never dereferenced empty.
        EXPECT_FALSE(hit) << "hit " << hit->transform->Object().Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->transform->Object().Name(), c.expected->first);
    EXPECT_EQ(&hit->collider->GetTransform(), hit->transform);
    EXPECT_NEAR(hit->distance, c.expected->second, 1e-4f);
    // The origin is zero, so the hit point is the unit direction times the distance. A row with a
    // zero direction must expect a miss, which returns before this line.
    EXPECT_NEAR((hit->point - c.direction.Normalized() * c.expected->second).Magnitude(), 0.0f, 1e-4f);
}

// kCases copies these constants while it is initialised, and objects in one source file are
// initialised from top to bottom, so they must stay above it.
const Vector3 kZ = Vector3::forward();
const float kNoLimit = Mathf::Infinity;
const int kDefault = LayerMask::DefaultRaycastLayers;
const std::nullopt_t kMiss = std::nullopt;

const std::vector<RaycastCase> kCases = {
    {"ScaledBox",
     [] {
         // Scaled by 4, the box spans x -0.2 to 3.8 and reaches the ray; unscaled, as in the next
         // row, it spans 1.3 to 2.3 and does not.
         Box("box", {1.8f, 0.0f, 5.0f}).GetTransform().SetLocalScale({4.0f, 1.0f, 1.0f});
     },
     kZ,
     kNoLimit,
     kDefault,
     {{"box", 4.5f}}},
    {"UnscaledBoxBesideTheRay",
     [] {
         Box("box", {1.8f, 0.0f, 5.0f});
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"RotatedParent",
     [] {
         Transform& parent = SceneObject::Create("parent").GetTransform();
         parent.SetPosition({0.0f, 0.0f, 5.0f});
         parent.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
         // Long along its local z, which the parent turns onto the world's x; it sits at world z 3.
         BoxCollider& box = Box("child", {}, {1.0f, 1.0f, 3.0f});
         box.GetTransform().SetParent(&parent, false);
         box.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
     },
     kZ,
     kNoLimit,
     kDefault,
     {{"child", 2.5f}}},
    {"InactiveObject",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f}).Object().SetActive(false);
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"InactiveParent",
     [] {
         SceneObject& parent = SceneObject::Create("parent");
         Box("box", {0.0f, 0.0f, 5.0f}).GetTransform().SetParent(&parent.GetTransform());
         parent.SetActive(false);
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"DisabledCollider",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f}).SetEnabled(false);
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"DestroyedObject",
     [] {
         // No engine step runs before the cast, so the request alone must already take the object
         // out of reach.
         SceneObject::Destroy(Box("box", {0.0f, 0.0f, 5.0f}).Object());
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"Trigger",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f}).isTrigger = true;
     },
     kZ,
     kNoLimit,
     kDefault,
     {{"box", 4.5f}}},
    {"LayerOutsideTheMask",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f}).Object().SetLayer(5);
     },
     kZ, kNoLimit, LayerMask::Of({0, 4}), kMiss},
    {"LayerInsideTheMask",
     [] {
         // The nearer box is on layer 4, outside the mask, and must not hide the one behind it.
         Box("near", {0.0f, 0.0f, 3.0f}).Object().SetLayer(4);
         Box("far", {0.0f, 0.0f, 5.0f}).Object().SetLayer(5);
     },
     kZ,
     kNoLimit,
     LayerMask::Of({5}),
     {{"far", 4.5f}}},
    {"IgnoreRaycastLayerByDefault",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f}).Object().SetLayer(2);
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"NonUnitDirection",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f});
     },
     {0.0f, 0.0f, 7.0f},
     kNoLimit,
     kDefault,
     {{"box", 4.5f}}},
    {"ZeroDirection",
     [] {
         // The box's front is at z 15, so the origin is outside it; with no direction there is
         // nothing to hit, however large the box.
         Box("box", {0.0f, 0.0f, 20.0f}, {50.0f, 50.0f, 10.0f});
     },
     Vector3::zero(), kNoLimit, kDefault, kMiss},
    {"FarBoxAtInfiniteDistance",
     [] {
         Box("box", {0.0f, 0.0f, 1e6f});
     },
     kZ,
     kNoLimit,
     kDefault,
     {{"box", 1e6f - 0.5f}}},
    {"BeyondMaxDistance",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f});
     },
     kZ, 4.4f, kDefault, kMiss},
    {"NearestOfTwo",
     [] {
         // The farther box is made first, so an answer by order of creation would be wrong.
         Box("far", {0.0f, 0.0f, 5.0f});
         Box("near", {0.0f, 0.0f, 3.0f});
     },
     kZ,
     kNoLimit,
     kDefault,
     {{"near", 2.5f}}},
    {"BehindTheOrigin",
     [] {
         Box("box", {0.0f, 0.0f, -5.0f});
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"OriginInsideTheBox",
     [] {
         Box("box", {0.0f, 0.0f, 0.2f});
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"ZeroScale",
     [] {
         Box("box", {0.0f, 0.0f, 5.0f}).GetTransform().SetLocalScale(Vector3::zero());
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"DiagonalIntoAnOffsetCentre",
     [] {
         // The centre is offset to world (3, 0, 3), so the diagonal meets the box's edge at (2.5,
         // 0, 2.5), 2.5 * sqrt(2) away.
         Box("box", {3.0f, 0.0f, 0.0f}).center = {0.0f, 0.0f, 3.0f};
     },
     {1.0f, 0.0f, 1.0f},
     kNoLimit,
     kDefault,
     {{"box", 2.5f * 1.41421356f}}},
    {"ScaledSphere",
     [] {
         // The largest scale sets the radius, 0.5 * 3 = 1.5, although the ray runs along an
         // unscaled axis: 10 - 1.5 = 8.5.
         Sphere("sphere", {0.0f, 0.0f, 10.0f}).GetTransform().SetLocalScale({1.0f, 3.0f, 1.0f});
     },
     kZ,
     kNoLimit,
     kDefault,
     {{"sphere", 8.5f}}},
    {"SphereBesideTheRay",
     [] {
         Sphere("sphere", {0.6f, 0.0f, 10.0f});
     },
     kZ, kNoLimit, kDefault, kMiss},
    {"OriginInsideTheSphere", [] { Sphere("sphere", Vector3::zero()).radius = 2.0f; }, kZ, kNoLimit, kDefault,
     kMiss},
};

INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
