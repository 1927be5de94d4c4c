// Ray casts stay exact while the scene changes under the hierarchy that speeds them up: moves large and
// small, parents, scales, edited shapes, activation, destruction, and against a plain scan of every
// collider on random scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/physics/PlacedColliders.h"

namespace {

class RaycastHierarchyTest : public EngineFixture {};

// The distance of the hit along +z from the origin, or nothing.
std::optional<float> AlongZ() {
    // Some changes below call this and drop the result, so that a cast has seen the scene in that
    // state before the next edit is made.
    const std::optional<RaycastHit> hit = Physics::Raycast(Vector3::zero(), Vector3::forward());
    if (!hit) return std::nullopt;
    return hit->distance;
}

// One row of kChanges: expected is the distance along +z after the change, or nothing for a miss.
// The name becomes part of the test's name, so it must be unique and free of spaces.
struct ChangeCase {
    std::string name;
    // Changes the scene after a first cast has seen the unit box "box" at z 5 under "parent".
    std::function<void(BoxCollider& box, Engine& engine)> change;
    std::optional<float> expected;
};

class RaycastChangeTest : public EngineFixture, public ::testing::WithParamInterface<ChangeCase> {};

// A first cast comes before the change, so the change has to reach a hierarchy already in use.
// Without that cast, an update that never arrives could go unnoticed.
TEST_P(RaycastChangeTest, TheCastAfterTheChangeSeesIt) {
    // The parent stays at the origin, unturned and unscaled, so the box's local and world
    // positions are both (0, 0, 5) until a change touches one of them.
    SceneObject& parent = SceneObject::Create("parent");
    BoxCollider& box = Box("box", {0.0f, 0.0f, 5.0f});
    box.GetTransform().SetParent(&parent.GetTransform());
    // Neighbours, so that the box sits inside a hierarchy rather than alone at its root.
    for (int i = 0; i < 20; ++i) Box("neighbour", {3.0f + static_cast<float>(i), 0.0f, 5.0f});
    // The front face is at 5 - 0.5 = 4.5. The nearest neighbour spans x 2.5 to 3.5, so no
    // neighbour can be what this ray hits.
    ASSERT_EQ(AlongZ(), std::optional<float>(4.5f));

    GetParam().change(box, engine);
    const std::optional<float> distance = AlongZ();
    ASSERT_EQ(distance.has_value(), GetParam().expected.has_value());
    if (distance) {
        EXPECT_NEAR(*distance, *GetParam().expected, 1e-4f);
    }
}

// Needs a box that has a parent, as Parent() is dereferenced unchecked. A change that detaches the
// box must therefore fetch the parent first.
Transform& ParentOf(BoxCollider& box) {
    return *box.GetTransform().Parent();
}

const std::vector<ChangeCase> kChanges = {
    {"MovedAway",
     [](BoxCollider& b, Engine&) {
         b.GetTransform().SetPosition({0.0f, 10.0f, 5.0f});
     },
     std::nullopt},
    {"MovedAwayAndBackFarther",
     [](BoxCollider& b, Engine&) {
         b.GetTransform().SetPosition({0.0f, 10.0f, 5.0f});
         // This cast sees the box off the ray, so the second move has to bring it back from there,
         // with its front at 30 - 0.5 = 29.5.
         AlongZ();
         b.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
     },
     29.5f},
    {"ParentMovedItOntoTheRayAgain",
     [](BoxCollider& b, Engine&) {
         ParentOf(b).SetPosition({0.0f, 10.0f, 0.0f});
         AlongZ();
         ParentOf(b).SetPosition({0.0f, 0.0f, 20.0f});
     },
     24.5f},
    // Within the margin its leaf keeps: the distance must still be the exact one.
    {"MovedALittleCloser",
     [](BoxCollider& b, Engine&) {
         // The front is now at 4.99 - 0.5 = 4.49. An answer from the old position would be 4.5,
         // well outside the 1e-4 tolerance.
         b.GetTransform().SetPosition({0.0f, 0.0f, 4.99f});
     },
     4.49f},
    {"MovedALittleAside",
     [](BoxCollider& b, Engine&) {
         // The box now spans x 0.005 to 1.005 and just clears the ray at x 0, even where the wider
         // bounds of its leaf still touch it.
         b.GetTransform().SetPosition({0.505f, 0.0f, 5.0f});
     },
     std::nullopt},
    {"ParentMoved",
     [](BoxCollider& b, Engine&) {
         ParentOf(b).SetPosition({0.0f, 0.0f, 2.0f});
     },
     6.5f},
    {"ParentMovedTwiceBetweenCasts",
     [](BoxCollider& b, Engine&) {
         // Three moves with no cast between them must add up: the parent at 4 plus local 1 is z 5,
         // hence 4.5. Stopping after the first move would give 6.5, after the second 2.5.
         ParentOf(b).SetPosition({0.0f, 0.0f, 2.0f});
         b.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
         ParentOf(b).SetPosition({0.0f, 0.0f, 4.0f});
     },
     4.5f},
    {"ParentTurned",
     [](BoxCollider& b, Engine&) { ParentOf(b).SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f)); },
     std::nullopt},
    {"ParentScaled",
     [](BoxCollider& b, Engine&) {
         // The scale shortens both the offset and the box: centre 5 * 0.5 = 2.5, half depth 0.25,
         // front at 2.25.
         ParentOf(b).SetLocalScale({1.0f, 1.0f, 0.5f});
     },
     2.25f},
    {"TakenFromItsParentThenTheParentMoved",
     [](BoxCollider& b, Engine&) {
         Transform& parent = ParentOf(b);
         b.GetTransform().SetParent(nullptr);
         parent.SetPosition({0.0f, 50.0f, 0.0f});
     },
     4.5f},
    {"Grown",
     [](BoxCollider& b, Engine&) {
         // Only a member of the shape is assigned and the transform stays as it was, yet the cast
         // must see the half depth of 2.5 and a front at 5 - 2.5.
         b.size = {1.0f, 1.0f, 5.0f};
     },
     2.5f},
    {"ShrunkAwayAndGrownBackFarther",
     [](BoxCollider& b, Engine&) {
         b.center = {0.0f, 5.0f, 0.0f};
         AlongZ();
         b.center = {0.0f, 0.0f, 10.0f};
     },
     14.5f},
    {"ShrunkOffTheRay",
     [](BoxCollider& b, Engine&) {
         // The box now covers x 0.2 to 0.4: inside the space it filled before, but off the ray.
         b.center = {0.3f, 0.0f, 0.0f};
         b.size = {0.2f, 1.0f, 1.0f};
     },
     std::nullopt},
    {"Deactivated", [](BoxCollider& b, Engine&) { b.Object().SetActive(false); }, std::nullopt},
    {"MovedWhileInactive",
     [](BoxCollider& b, Engine&) {
         b.Object().SetActive(false);
         // Moved while it cannot be hit: once active again it must be found at z 3, not where the
         // last cast saw it.
         b.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
         b.Object().SetActive(true);
     },
     2.5f},
    {"ParentDeactivatedAndActivated",
     [](BoxCollider& b, Engine&) {
         ParentOf(b).Object().SetActive(false);
         AlongZ();
         ParentOf(b).Object().SetActive(true);
     },
     4.5f},
    {"DisabledAndEnabledAgain",
     [](BoxCollider& b, Engine&) {
         b.SetEnabled(false);
         AlongZ();
         b.SetEnabled(true);
     },
     4.5f},
    {"MovedBesideThenGrownIntoTheRay",
     [](BoxCollider& b, Engine&) {
         // At x 1 the box spans 0.5 to 1.5 and is missed. With width 3 it spans -0.5 to 2.5 and is
         // hit, though its transform has not moved since the last cast.
         b.GetTransform().SetPosition({1.0f, 0.0f, 5.0f});
         AlongZ();
         b.size = {3.0f, 1.0f, 1.0f};
     },
     4.5f},
    {"DisabledAfterAMove",
     [](BoxCollider& b, Engine&) {
         b.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
         b.SetEnabled(false);
     },
     std::nullopt},
    {"Destroyed",
     [](BoxCollider& b, Engine& engine) {
         SceneObject::Destroy(b.Object());
         // Destroy only requests the destruction; the step carries it out, so the cast that
         // follows meets a scene without the object.
         engine.Step();
     },
     std::nullopt},
    {"ParentDestroyedAfterAMove",
     [](BoxCollider& b, Engine& engine) {
         // The parent's move has not been seen by a cast when the parent is destroyed, and its
         // child, the box, has to go with it.
         ParentOf(b).SetPosition({0.0f, 0.0f, 1.0f});
         SceneObject::Destroy(ParentOf(b).Object());
         engine.Step();
     },
     std::nullopt},
    {"CopiedNearer",
     [](BoxCollider& b, Engine&) {
         SceneObject::Instantiate(b.Object(), {0.0f, 0.0f, 2.0f}, Quaternion::identity());
     },
     1.5f},
};

INSTANTIATE_TEST_SUITE_P(Changes, RaycastChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return info.param.name; });

// A sphere keeps its world radius while it only moves; a turn or a scale, its own or its parent's,
// between moves must still reach it.
TEST_F(RaycastHierarchyTest, ASphereIsHitAtItsSizeOfNowAfterMovesAndScales) {
    struct Step {
        const char* name;
        void (*change)(Transform& sphere, Transform& parent);
        float distance;
    };
    // The steps act on one sphere in turn, each starting from what the last one left. The world
    // radius is 0.5 times the largest scale: at scale 2 it is 1, so 20 - 1 = 19. Under a parent
    // scaled by 0.5, local z 40 is world z 20 and the two scales cancel, so 20 - 0.5 = 19.5.
    const Step steps[] = {
        {"moved",
         [](Transform& s, Transform&) {
             s.SetLocalPosition({0.0f, 0.0f, 20.0f});
         },
         19.5f},
        {"scaled",
         [](Transform& s, Transform&) {
             s.SetLocalScale({2.0f, 2.0f, 2.0f});
         },
         19.0f},
        {"moved again",
         [](Transform& s, Transform&) {
             s.SetLocalPosition({0.0f, 0.0f, 30.0f});
         },
         29.0f},
        {"parent scaled, then moved",
         [](Transform& s, Transform& p) {
             p.SetLocalScale({0.5f, 0.5f, 0.5f});
             s.SetLocalPosition({0.0f, 0.0f, 40.0f});
         },
         19.5f},
        {"moved, then turned a quarter with a stretched axis",
         [](Transform& s, Transform& p) {
             p.SetLocalScale(Vector3::one());
             s.SetLocalScale({1.0f, 1.0f, 4.0f});
             // This cast sees the stretched sphere, of radius 0.5 * 4 = 2, before it moves and
             // turns. The largest scale counts whichever way the axis points, so the front ends at
             // 10 - 2 = 8.
             Physics::Raycast(Vector3::zero(), Vector3::forward());
             s.SetLocalPosition({0.0f, 0.0f, 10.0f});
             s.SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
         },
         8.0f},
    };
    Transform& parent = SceneObject::Create("parent").GetTransform();
    SphereCollider& sphere = Sphere("sphere", {0.0f, 0.0f, 10.0f});
    sphere.GetTransform().SetParent(&parent);
    ASSERT_NEAR(Physics::Raycast(Vector3::zero(), Vector3::forward())->distance, 9.5f, 1e-4f);
    for (const Step& step : steps) {
        step.change(sphere.GetTransform(), parent);
        const std::optional<RaycastHit> hit = Physics::Raycast(Vector3::zero(), Vector3::forward());
        ASSERT_TRUE(hit) << step.name;
        EXPECT_NEAR(hit->distance, step.distance, 1e-4f) << step.name;
    }
}

TEST_F(RaycastHierarchyTest, TiesGoToTheColliderThatBecameHittableFirst) {
    BoxCollider& first = Box("first", {0.0f, 0.0f, 5.0f});
    BoxCollider& second = Box("second", {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(Physics::Raycast(Vector3::zero(), Vector3::forward())->collider, &first);
    // Switching the collider off and on puts it behind the second in the order, so at the same
    // distance of 4.5 the second now wins.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(Physics::Raycast(Vector3::zero(), Vector3::forward())->collider, &second)
        << "enabled again, the first is now the later one";
}

TEST_F(RaycastHierarchyTest, ALayerOutOfRangeLeavesTheObjectOnItsOwn) {
    BoxCollider& box = Box("box", {0.0f, 0.0f, 5.0f});
    box.Object().SetLayer(5);
    // Only layer 5 is taken out of the default mask, so a second miss after SetLayer(40) shows
    // that casts, too, still find the box on layer 5.
    const int withoutFive = LayerMask::DefaultRaycastLayers & ~(1 << 5);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), Mathf::Infinity, withoutFive));
    box.Object().SetLayer(40);
    EXPECT_EQ(box.Object().Layer(), 5) << "layers stay within 0..31";
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), Mathf::Infinity, withoutFive));
}

TEST_F(RaycastHierarchyTest, StaysShallowAsCollidersComeAndGo) {
    // A row added in order, the worst case for a tree that is not rebalanced.
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 1024; ++i) boxes.push_back(&Box("box", {static_cast<float>(i) * 2.0f, 0.0f, 5.0f}));
    // 1024 boxes are 2^10 leaves, so the bound is 2 * 10 + 2 = 22, where a tree grown as a chain
    // would be about a thousand high. Switching off every other box leaves 2^9 leaves and a bound
    // of 20.
    EXPECT_LE(Physics::HierarchyHeight(), 2 * 10 + 2);
    for (int i = 0; i < 1024; i += 2) boxes[static_cast<std::size_t>(i)]->SetEnabled(false);
    EXPECT_LE(Physics::HierarchyHeight(), 2 * 9 + 2);
    for (BoxCollider* box : boxes) box->SetEnabled(false);
    EXPECT_EQ(Physics::HierarchyHeight(), 0);
    EXPECT_FALSE(Physics::Raycast({-1.0f, 0.0f, 5.0f}, Vector3::right()));
}

// Random scenes of boxes and spheres (turned, scaled, parented, on layers), changed round after round,
// cast at from random rays: the answer is always the one a scan of every collider gives.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : _random(seed) {
        for (int i = 0; i < 8; ++i) {
            Transform& parent = SceneObject::Create("parent").GetTransform();
            Place(parent);
            _parents.push_back(&parent);
        }
        for (int i = 0; i < 300; ++i) AddCollider();
    }

    // Moves, turns, scales, edits, deactivates, reactivates, destroys and adds some colliders.
    void Change() {
        for (int i = 0; i < 40; ++i) {
            Collider& collider = *_colliders[Index(_colliders.size())];
            switch (Index(7)) {
                case 0:
                    Place(collider.GetTransform());
                    break;
                case 1:  // a nudge, often within the leaf's margin
                    collider.GetTransform().SetPosition(collider.GetTransform().Position() +
                                                        Vector3{Between(-0.03f, 0.03f), 0.0f, 0.0f});
                    break;
                case 2:
                    Place(*_parents[Index(_parents.size())]);
                    break;
                case 3:
                    collider.Object().SetActive(!collider.Object().ActiveSelf());
                    break;
                case 4:
                    collider.SetEnabled(!collider.Enabled());
                    break;
                case 5:
                    if (auto* box = dynamic_cast<BoxCollider*>(&collider))
                        box->size = {Between(0.1f, 2.0f), Between(0.1f, 2.0f), Between(0.1f, 2.0f)};
                    else
                        static_cast<SphereCollider&>(collider).radius = Between(0.1f, 1.0f);
                    break;
                default:
                    // The collider leaves _colliders at once, so neither this loop nor Scan
                    // touches it again, while the object itself goes in the engine step after
                    // Change. Adding a new one keeps the count at 300, so Index has a list to pick
                    // from.
                    SceneObject::Destroy(collider.Object());
                    std::erase(_colliders, &collider);
                    AddCollider();
            }
        }
    }

    Vector3 RandomPoint() { return {Between(-12.0f, 12.0f), Between(-12.0f, 12.0f), Between(-12.0f, 12.0f)}; }
    Vector3 RandomDirection() { return RandomPoint() - RandomPoint(); }
    int RandomMask() { return Index(4) == 0 ? static_cast<int>(_random()) : LayerMask::DefaultRaycastLayers; }
    float RandomLimit() { return Index(3) == 0 ? Between(0.0f, 20.0f) : Mathf::Infinity; }

    // What a cast gives when it tests every live collider, the earliest made winning a tie.
    std::optional<RaycastHit> Scan(Vector3 origin, Vector3 direction, float limit, int mask) const {
        const Vector3 unit = direction.Normalized();
        std::optional<RaycastHit> nearest;
        for (Collider* collider : _colliders) {
            if (!collider->Enabled() || !collider->Object().ActiveInHierarchy()) continue;
            if (!LayerMask::Contains(mask, collider->Object().Layer())) continue;
            // The nearest distance so far becomes the limit for the next collider. The check below
            // still drops an equal distance, so the collider earlier in _colliders keeps a tie.
            const std::optional<float> distance =
                collider->Raycast(origin, unit, nearest ? nearest->distance : limit);
            if (!distance || (nearest && *distance >= nearest->distance)) continue;
            nearest = RaycastHit{origin + unit * *distance, *distance, collider, &collider->GetTransform()};
        }
        return nearest;
    }

private:
    std::size_t Index(std::size_t count) {
        // count must be at least 1, since 0 - 1 would wrap round to the largest size_t. The
        // standard leaves the algorithm of its distributions open, so a seed repeats a scene with
        // one library but not necessarily with another.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(_random);
    }
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }

    void Place(Transform& transform) {
        // Positions stay within 9.6 of the origin on each axis, while rays start within 12, so
        // some rays start outside the crowd. Position and rotation are set in world space but the
        // scale is local, so a parent's scale still multiplies it.
        transform.SetPosition(RandomPoint() * 0.8f);
        transform.SetRotation(Quaternion::Euler(Between(0, 360), Between(0, 360), Between(0, 360)));
        transform.SetLocalScale({Between(0.5f, 1.5f), Between(0.5f, 1.5f), Between(0.5f, 1.5f)});
    }

    void AddCollider() {
        SceneObject& object = SceneObject::Create("collider");
        object.SetLayer(static_cast<int>(Index(32)));
        if (Index(3) == 0) object.GetTransform().SetParent(_parents[Index(_parents.size())], false);
        Collider* collider = nullptr;
        if (Index(2) == 0) {
            auto& box = object.AddComponent<BoxCollider>();
            box.size = {Between(0.1f, 2.0f), Between(0.1f, 2.0f), Between(0.1f, 2.0f)};
            box.center = {Between(-0.5f, 0.5f), 0.0f, 0.0f};
            collider = &box;
        } else {
            auto& sphere = object.AddComponent<SphereCollider>();
            sphere.radius = Between(0.1f, 1.0f);
            collider = &sphere;
        }
        Place(object.GetTransform());
        _colliders.push_back(collider);
    }

    std::mt19937 _random;
    std::vector<Transform*> _parents;
    std::vector<Collider*> _colliders;  // in the order they were made
};

class RandomSceneTest : public EngineFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomSceneTest, AgreesWithAScanOfEveryCollider) {
    RandomScene scene(GetParam());
    for (int round = 0; round < 15; ++round) {
        for (int ray = 0; ray < 100; ++ray) {
            const Vector3 origin = scene.RandomPoint();
            const Vector3 direction = scene.RandomDirection();
            const float limit = scene.RandomLimit();
            const int mask = scene.RandomMask();
            const std::optional<RaycastHit> expected = scene.Scan(origin, direction, limit, mask);
            const std::optional<RaycastHit> hit = Physics::Raycast(origin, direction, limit, mask);
            ASSERT_EQ(hit.has_value(), expected.has_value()) << "round " << round << " ray " << ray;
            if (!hit) continue;
            EXPECT_EQ(hit->collider, expected->collider) << "round " << round << " ray " << ray;
            // Compared without a tolerance: the hierarchy may decide which colliders get tested,
            // but it must not alter the distance one of them gives.
            EXPECT_EQ(hit->distance, expected->distance);
        }
        scene.Change();
        // Carries out the destructions that Change requested, before the next round casts.
        engine.Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSceneTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
