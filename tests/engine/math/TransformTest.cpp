/*
 * Builds small hierarchies of transforms and checks how local position, rotation and scale combine
 * through the parents into world values, and how world values set on a child are turned back into
 * local ones. Many tests attach a child with false as the second argument of SetParent, which
 * leaves its local values alone, so expected positions can be worked out by hand from the numbers
 * in MakeParent. The later tests turn to the cached matrix: they read it, change something in the
 * chain, and compare the next reading with an independent result.
 */
#include <gtest/gtest.h>

#include <optional>

#include "MathAssertions.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"

namespace {

// GoogleTest builds a new fixture for each test, so no hierarchy outlives its test. The clock is
// declared before the engine because members are built in order and destroyed in reverse: the
// engine is constructed from a clock that already exists and is gone before the clock is.
class TransformTest : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};

    // The transform belongs to the scene object just created, so callers hold only a reference.
    // Names need not be unique; the case loop further down makes a new "middle" and "child" on
    // each pass.
    Transform& Make(const char* name) { return SceneObject::Create(name).GetTransform(); }

    // Translated, turned a quarter about up and scaled: local +x lands on world -z, twice as far.
    Transform& MakeParent() {
        Transform& parent = Make("parent");
        parent.SetLocalPosition({1.0f, 2.0f, 3.0f});
        parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent.SetLocalScale({2.0f, 2.0f, 2.0f});
        return parent;
    }
};

TEST_F(TransformTest, StartsAtTheOriginUnrotatedAndUnscaled) {
    Transform& t = Make("a");
    EXPECT_EQ(&t.Object(), SceneObject::Find("a"));
    EXPECT_EQ(t.Parent(), nullptr);
    EXPECT_EQ(t.Position(), Vector3::zero());
    EXPECT_EQ(t.Rotation(), Quaternion::identity());
    EXPECT_EQ(t.LocalScale(), Vector3::one());
    EXPECT_EQ(t.Forward(), Vector3::forward());
}

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
    Transform& parent = MakeParent();
    Transform& child = Make("child");
    child.SetParent(&parent, false);
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalRotation(Quaternion::Euler(0, 90, 0));

    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), the
    // quarter turn takes it to (0, 0, -2), and adding (1, 2, 3) gives (1, 2, 1).
    EXPECT_TRUE(Near(child.Position(), {1.0f, 2.0f, 1.0f}));
    EXPECT_TRUE(SameRotation(child.Rotation(), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(Near(child.Forward(), Vector3::back()));
    EXPECT_TRUE(Near(child.Right(), Vector3::left()));
    EXPECT_TRUE(Near(child.EulerAngles(), {0.0f, 180.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(child.LossyScale(), {2.0f, 2.0f, 2.0f}));
}

TEST_F(TransformTest, SettingWorldValuesRoundTripsThroughLocal) {
    Transform& parent = MakeParent();
    Transform& child = Make("child");
    child.SetParent(&parent, false);

    child.SetPosition({-4.0f, 0.5f, 7.0f});
    EXPECT_TRUE(Near(child.Position(), {-4.0f, 0.5f, 7.0f}));
    // Sending the stored local position through the parent shows that the setter really converted
    // it, which reading the world position back would not prove alone.
    EXPECT_TRUE(Near(parent.TransformPoint(child.LocalPosition()), {-4.0f, 0.5f, 7.0f}));

    const Quaternion world = Quaternion::Euler(30, 60, 10);
    child.SetRotation(world);
    EXPECT_TRUE(SameRotation(child.Rotation(), world));
    // The parent's quarter turn about up comes off the yaw alone, 60 - 90 = -30, because yaw is
    // the outermost of the three Euler turns.
    EXPECT_TRUE(SameRotation(child.LocalRotation(), Quaternion::Euler(30, -30, 10)));

    child.SetEulerAngles({0, 45, 0});
    // The local yaw is 45 - 90 = -45 degrees, which reads back as 315.
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0.0f, 315.0f, 0.0f}, 1e-3f));
    child.SetLocalEulerAngles({10, 0, 0});
    // The parent's rotation stands on the left of the product; swapping the factors would pitch
    // about a different axis.
    EXPECT_TRUE(SameRotation(child.Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(10, 0, 0)));
}

TEST_F(TransformTest, NonUniformScaleStretchesChildPositions) {
    Transform& parent = Make("parent");
    parent.SetLocalScale({1.0f, 2.0f, 3.0f});
    parent.SetLocalPosition({0.0f, 0.0f, 10.0f});
    Transform& child = Make("child");
    child.SetParent(&parent, false);
    child.SetLocalPosition(Vector3::one());
    child.SetLocalScale({2.0f, 2.0f, 2.0f});
    // Each axis is scaled separately before the parent's offset is added, so z becomes 1 * 3 + 10
    // = 13.
    EXPECT_TRUE(Near(child.Position(), {1.0f, 2.0f, 13.0f}));
    EXPECT_TRUE(Near(child.LossyScale(), {2.0f, 4.0f, 6.0f}));
}

TEST_F(TransformTest, InverseConversionsUndoTheForwardOnes) {
    Transform& root = MakeParent();
    Transform& middle = Make("middle");
    middle.SetParent(&root, false);
    middle.SetLocalPosition({0.0f, -1.0f, 2.0f});
    middle.SetLocalRotation(Quaternion::Euler(25, 0, -40));
    // An uneven scale above a turned leaf shears space, which one position, rotation and scale
    // cannot express. An inverse built from the leaf's world rotation and LossyScale would
    // therefore fail the round trips below.
    middle.SetLocalScale({1.0f, 3.0f, 0.5f});
    Transform& leaf = Make("leaf");
    leaf.SetParent(&middle, false);
    leaf.SetLocalPosition({2.0f, 0.0f, 0.0f});
    leaf.SetLocalRotation(Quaternion::Euler(0, 0, 70));

    const Vector3 samples[] = {Vector3::zero(), {1, 2, 3}, {-5, 0.25f, 8}, {100, -100, 0}};
    for (const Vector3& p : samples) {
        // Both orders are checked, since each conversion must undo the other from either side.
        EXPECT_TRUE(Near(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(Near(leaf.TransformPoint(leaf.InverseTransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(Near(leaf.InverseTransformVector(leaf.TransformVector(p)), p, 1e-3f));
        EXPECT_TRUE(Near(leaf.InverseTransformDirection(leaf.TransformDirection(p)), p, 1e-3f));
        // A direction keeps its length; only rotation applies.
        EXPECT_NEAR(leaf.TransformDirection(p).Magnitude(), p.Magnitude(), 1e-3f);
    }
    // The local origin lands on the transform's own position, while a vector has no place and so
    // picks up no translation.
    EXPECT_TRUE(Near(leaf.TransformPoint(Vector3::zero()), leaf.Position()));
    EXPECT_TRUE(Near(leaf.TransformVector(Vector3::zero()), Vector3::zero()));
}

TEST_F(TransformTest, ZeroScaleDoesNotPoisonInverseConversions) {
    Transform& t = Make("flat");
    t.SetLocalScale({1.0f, 0.0f, 1.0f});
    // Everything along y was flattened to zero, so the 5 cannot be recovered. That axis must give
    // 0, where a plain division by the scale would give infinity.
    const Vector3 local = t.InverseTransformPoint({1.0f, 5.0f, 2.0f});
    EXPECT_EQ(local, Vector3(1.0f, 0.0f, 2.0f));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseWhenAsked) {
    Transform& parent = MakeParent();
    Transform& child = Make("child");
    child.SetLocalPosition({5.0f, 0.0f, 0.0f});
    child.SetLocalRotation(Quaternion::Euler(0, 30, 0));

    child.SetParent(&parent);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_TRUE(Near(child.Position(), {5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(child.Rotation(), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(Near(child.LossyScale(), Vector3::one()));
    // The world scale has to stay 1 under a parent scaled by 2, so the local scale becomes 1 / 2.
    EXPECT_TRUE(Near(child.LocalScale(), {0.5f, 0.5f, 0.5f}));
    // Undoes the parent step by step: (5, 0, 0) - (1, 2, 3) = (4, -2, -3), turning back by 90
    // degrees gives (3, -2, 4), and halving gives (1.5, -1, 2).
    EXPECT_TRUE(Near(child.LocalPosition(), {1.5f, -1.0f, 2.0f}));

    // Detaching keeps the world pose by default as well, so the local values become the world ones
    // again.
    child.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(Near(child.LocalPosition(), {5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(child.LocalScale(), Vector3::one()));
}

TEST_F(TransformTest, SetParentKeepsTheLocalValuesOtherwise) {
    Transform& parent = MakeParent();
    Transform& child = Make("child");
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});

    child.SetParent(&parent, false);
    EXPECT_EQ(child.LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(child.LocalScale(), Vector3::one());
    EXPECT_TRUE(Near(child.Position(), {1.0f, 2.0f, 1.0f}));
}

TEST_F(TransformTest, ChildrenListsFollowReparenting) {
    Transform& first = Make("first");
    Transform& second = Make("second");
    Transform& a = Make("a");
    Transform& b = Make("b");
    a.SetParent(&first);
    b.SetParent(&first);
    EXPECT_EQ(first.ChildCount(), 2);
    EXPECT_EQ(first.GetChild(0), &a);
    EXPECT_EQ(first.GetChild(1), &b);
    // An index outside the list, on either side, gives null, so callers can probe without checking
    // ChildCount first.
    EXPECT_EQ(first.GetChild(2), nullptr);
    EXPECT_EQ(first.GetChild(-1), nullptr);

    // Moving to a new parent must also take the child out of the old parent's list, or both would
    // claim it.
    a.SetParent(&second);
    EXPECT_EQ(first.Children(), std::vector<Transform*>{&b});
    EXPECT_EQ(second.Children(), std::vector<Transform*>{&a});

    a.SetParent(&second);
    EXPECT_EQ(second.ChildCount(), 1) << "re-parenting to the same parent adds no duplicate";
    a.SetParent(nullptr);
    EXPECT_EQ(second.ChildCount(), 0);
}

TEST_F(TransformTest, RefusesToParentToItselfOrADescendant) {
    Transform& root = Make("root");
    Transform& child = Make("child");
    Transform& grandchild = Make("grandchild");
    child.SetParent(&root);
    grandchild.SetParent(&child);
    root.SetLocalPosition({1.0f, 0.0f, 0.0f});

    // Each of these targets would close a loop, and any walk up the parents would then never end.
    // The refused call leaves root without a parent.
    for (Transform* target : {&root, &child, &grandchild}) {
        root.SetParent(target);
        EXPECT_EQ(root.Parent(), nullptr);
    }
    // A refused call keeps the present parent; it does not detach the child.
    child.SetParent(&child);
    EXPECT_EQ(child.Parent(), &root);
    EXPECT_EQ(root.Children(), std::vector<Transform*>{&child});
    EXPECT_EQ(child.Children(), std::vector<Transform*>{&grandchild});
    EXPECT_EQ(root.LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(grandchild.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(grandchild));
}

TEST_F(TransformTest, DestroyedTransformsLeaveNoDanglingLinks) {
    SceneObject& owner = SceneObject::Create("owner");
    Transform& survivor = Make("survivor");
    // An optional lets the test end each transform's life at a chosen moment, here through reset,
    // instead of at the end of the scope.
    std::optional<Transform> parent(std::in_place, owner);
    std::optional<Transform> child(std::in_place, owner);
    child->SetParent(&*parent);
    survivor.SetParent(&*parent);

    // A dying child has to remove itself from its parent's list; the survivor's entry must stay.
    child.reset();
    EXPECT_EQ(parent->Children(), std::vector<Transform*>{&survivor});
    // A dying parent has to clear the link held by its remaining child, which would otherwise
    // point at freed storage.
    parent.reset();
    EXPECT_EQ(survivor.Parent(), nullptr);
}

// The text names both the scene object made for the case and the failure message.
struct TranslateCase {
    const char* what;
    Space space;
    Vector3 expected;
};

TEST_F(TransformTest, TranslateAlongOwnOrWorldAxes) {
    // Turned right and scaled up: its forward is world +x, and scale must not lengthen the step.
    const TranslateCase cases[] = {
        {"self", Space::Self, {1.0f, 0.0f, 0.0f}},
        {"world", Space::World, {0.0f, 0.0f, 1.0f}},
    };
    for (const TranslateCase& c : cases) {
        Transform& t = Make(c.what);
        t.SetRotation(Quaternion::Euler(0, 90, 0));
        t.SetLocalScale({3.0f, 3.0f, 3.0f});
        t.Translate(Vector3::forward(), c.space);
        EXPECT_TRUE(Near(t.Position(), c.expected)) << c.what;
    }
}

TEST_F(TransformTest, TranslateUnderAParentMovesInWorldUnits) {
    Transform& parent = MakeParent();
    Transform& child = Make("child");
    child.SetParent(&parent, false);
    // The start is read after attaching, so the expected positions below are offsets from wherever
    // the parent's pose put the child.
    const Vector3 start = child.Position();

    child.Translate(Vector3::forward());
    EXPECT_TRUE(Near(child.Position(), start + Vector3::right())) << "own forward is the parent's, world +x";
    child.Translate(Vector3::forward(), Space::World);
    EXPECT_TRUE(Near(child.Position(), start + Vector3::right() + Vector3::forward()));

    Transform& other = Make("other");
    other.SetRotation(Quaternion::Euler(0, -90, 0));
    // Here the axes come from another transform. Its forward is world -x, so two units along it
    // lead from one step right of the start to one step left.
    child.Translate(Vector3(0.0f, 0.0f, 2.0f), other);
    EXPECT_TRUE(Near(child.Position(), start - Vector3::right() + Vector3::forward()));
}

TEST_F(TransformTest, RotateAboutOwnOrWorldAxes) {
    Transform& self = Make("self");
    Transform& world = Make("world");
    for (Transform* t : {&self, &world}) t->SetRotation(Quaternion::Euler(0, 0, 90));
    self.Rotate({0, 90, 0}, Space::Self);
    world.Rotate({0, 90, 0}, Space::World);
    // Self turns about its own, rolled up axis (world left); World about the world's up.
    EXPECT_TRUE(Near(self.Forward(), Vector3::up()));
    // The roll about z leaves forward unchanged, so the later quarter turn about world up takes it
    // straight to the right.
    EXPECT_TRUE(Near(world.Forward(), Vector3::right()));
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    Transform& t = Make("t");
    t.SetPosition({0.0f, 1.0f, 1.0f});
    // The offset from the pivot is (0, 0, 1). A quarter turn about up makes it (1, 0, 0), and
    // adding the pivot back gives (1, 1, 0).
    t.RotateAround({0.0f, 1.0f, 0.0f}, Vector3::up(), 90.0f);
    EXPECT_TRUE(Near(t.Position(), {1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(t.Forward(), Vector3::right()));
}

TEST_F(TransformTest, LookAtTurnsForwardToThePoint) {
    Transform& parent = MakeParent();
    Transform& t = Make("t");
    t.SetParent(&parent, false);
    const Vector3 target = t.Position() + Vector3(0.0f, 0.0f, -3.0f);
    t.LookAt(target);
    EXPECT_TRUE(Near(t.Forward(), Vector3::back()));
    EXPECT_TRUE(Near(t.Up(), Vector3::up()));

    const Quaternion before = t.Rotation();
    // A point at the transform's own position gives no direction to face, so the rotation must
    // stay as it was.
    t.LookAt(t.Position());
    EXPECT_TRUE(SameRotation(t.Rotation(), before));

    // The given up direction is at right angles to the line of sight, so the resulting up can
    // match it almost exactly.
    t.LookAt(t.Position() + Vector3(1.0f, 1.0f, 0.0f), Vector3::forward());
    EXPECT_TRUE(Near(t.Forward(), Vector3(1.0f, 1.0f, 0.0f).Normalized()));
    EXPECT_GT(Vector3::Dot(t.Up(), Vector3::forward()), 0.99f);
}

// The cached matrix must agree with the composed transform after every kind of change above it.
TEST_F(TransformTest, LocalToWorldMatrixFollowsEveryChangeUpTheChain) {
    Transform& grandparent = MakeParent();
    Transform& parent = Make("middle");
    Transform& child = Make("child");
    parent.SetParent(&grandparent, false);
    child.SetParent(&parent, false);
    child.SetLocalPosition({0.5f, -1.0f, 2.0f});
    const Vector3 point(0.3f, 0.7f, -0.2f);
    // Each call also reads the matrix and so fills the cache. The next change then meets a current
    // matrix, and the following check fails if that change did not mark it stale.
    auto agrees = [&] {
        return Near(child.LocalToWorldMatrix().MultiplyPoint3x4(point), child.TransformPoint(point));
    };

    EXPECT_TRUE(agrees());
    grandparent.SetLocalScale({1.0f, 3.0f, 0.5f});
    EXPECT_TRUE(agrees()) << "scale of a grandparent";
    parent.Rotate({10.0f, 20.0f, 30.0f});
    EXPECT_TRUE(agrees()) << "turn of the parent";
    parent.SetPosition({4.0f, 4.0f, 4.0f});
    EXPECT_TRUE(agrees()) << "world move of the parent";
    child.SetParent(&grandparent);
    EXPECT_TRUE(agrees()) << "re-parented";
    child.SetParent(nullptr, false);
    EXPECT_TRUE(agrees()) << "made a root";
}

// The matrix composed from scratch up the chain, as a transform computes it on its first reading.
Matrix4x4 Composed(const Transform& transform) {
    const Matrix4x4 local =
        Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // The parent's matrix goes on the left so that local values apply first; a transform without a
    // parent ends the recursion.
    return transform.Parent() ? Composed(*transform.Parent()) * local : local;
}

// Compares the three rows that hold rotation, scale and translation with no tolerance, since a
// kept matrix must not drift even by a rounding step.
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            if (a.m[row][column] != b.m[row][column]) return false;
    return true;
}

// A moved transform keeps its matrix's rotation and scale and takes only the new translation; whatever
// else changes before the next reading, at any level, must still give the whole matrix anew.
TEST_F(TransformTest, KeptMatrixAfterMovesIsTheComposedOneToTheBit) {
    // The changes are plain function pointers, which the lambdas can convert to because they
    // capture nothing. Each gets the whole chain and may alter any level.
    struct Case {
        const char* name;
        void (*change)(Transform& grandparent, Transform& parent, Transform& child);
    };
    const Case cases[] = {
        {"child moved",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalPosition({0.1f, 0.2f, 0.3f});
         }},
        {"child moved, then turned",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalPosition({0.1f, 0.2f, 0.3f});
             // The turn must still count after a move, which alone would need only a new
             // translation.
             c.SetLocalRotation(Quaternion::Euler(5.0f, 0.0f, 0.0f));
         }},
        {"child turned, then moved",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalRotation(Quaternion::Euler(5.0f, 0.0f, 0.0f));
             // In this order the move must not hide the turn that is still waiting to be applied.
             c.SetLocalPosition({0.1f, 0.2f, 0.3f});
         }},
        {"child moved, then scaled",
         [](Transform&, Transform&, Transform& c) {
             c.SetPosition({-1.0f, 0.5f, 2.0f});
             c.SetLocalScale({0.5f, 0.5f, 0.5f});
         }},
        {"parent moved",
         [](Transform&, Transform& p, Transform&) {
             p.SetLocalPosition({3.0f, -1.0f, 0.0f});
         }},
        {"parent moved, then turned",
         [](Transform&, Transform& p, Transform&) {
             p.SetLocalPosition({3.0f, -1.0f, 0.0f});
             p.Rotate({0.0f, 30.0f, 0.0f});
         }},
        {"parent moved and read, then turned",
         [](Transform&, Transform& p, Transform&) {
             p.SetLocalPosition({3.0f, -1.0f, 0.0f});
             // This reading brings the parent's matrix up to date in between, while the child's is
             // still behind. The turn that follows must reach both.
             p.LocalToWorldMatrix();
             p.Rotate({0.0f, 30.0f, 0.0f});
         }},
        {"child moved, then grandparent scaled",
         [](Transform& g, Transform&, Transform& c) {
             c.SetLocalPosition({0.1f, 0.2f, 0.3f});
             g.SetLocalScale({1.0f, 3.0f, 0.5f});
         }},
        {"child moved, then re-parented",
         [](Transform& g, Transform&, Transform& c) {
             c.SetLocalPosition({0.1f, 0.2f, 0.3f});
             c.SetParent(&g);
         }},
    };
    for (const Case& each : cases) {
        Transform& grandparent = MakeParent();
        Transform& parent = Make("middle");
        Transform& child = Make("child");
        parent.SetParent(&grandparent, false);
        parent.SetLocalRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f));
        child.SetParent(&parent, false);
        child.SetLocalScale({1.5f, 0.75f, 2.0f});
        // Fills the caches before the change. Without this reading there would be no kept matrix
        // to reuse, and the cases would only test a first computation.
        child.LocalToWorldMatrix();
        each.change(grandparent, parent, child);
        // Read before the matrix is asked for again, so that this position and the one read
        // afterwards can be compared.
        const Vector3 throughParent = child.Position();
        EXPECT_TRUE(SameBits(child.LocalToWorldMatrix(), Composed(child))) << each.name;
        const Vector3 kept = child.Position();
        // Compares the components directly because the equality of Vector3 allows a small
        // tolerance, which would hide a difference in the last bits.
        EXPECT_TRUE(kept.x == throughParent.x && kept.y == throughParent.y && kept.z == throughParent.z)
            << each.name << ": the position read from the kept matrix";
        EXPECT_TRUE(SameBits(parent.LocalToWorldMatrix(), Composed(parent))) << each.name;
        // And again after a second move on top of the kept matrix.
        child.SetLocalPosition(child.LocalPosition() + Vector3(0.25f, 0.0f, -0.5f));
        EXPECT_TRUE(SameBits(child.LocalToWorldMatrix(), Composed(child))) << each.name << ", moved again";
    }
}

TEST_F(TransformTest, MatrixInverseUndoesTheMatrixAndRefusesAFlatOne) {
    // The negative z scale mirrors space but can still be undone; only a scale of zero loses
    // information.
    const Matrix4x4 m =
        Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(30.0f, 60.0f, 90.0f), {2.0f, 0.5f, -1.0f});
    const std::optional<Matrix4x4> inverse = m.Inverse();
    ASSERT_TRUE(inverse);
    const Vector3 p(0.25f, -4.0f, 9.0f);
    EXPECT_TRUE(Near(inverse->MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // A y scale of zero makes the determinant zero, so there is no inverse and the optional comes
    // back empty.
    EXPECT_FALSE(Matrix4x4::TRS({}, Quaternion::identity(), {1.0f, 0.0f, 1.0f}).Inverse());
}

}  // namespace
