/*
 * Drives the hover behaviours through one Clickable and checks what they change on Hover and undo
 * on UnHover. AddHover puts a behaviour on the widget's own object and links it to the widget.
 * Enabling and glowing are checked straight after the call, while scaling and rotating need frames
 * to run before their end values are reached.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "shell/apps/EnableOnHover.h"
#include "shell/apps/GlowOnHover.h"
#include "shell/apps/RotateOnHover.h"
#include "shell/apps/ScaleOnHover.h"
#include "shell/input/Clickable.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class HoverBehavioursTest : public ShellSceneFixture {
protected:
    Clickable& widget = Add<Clickable>("Widget");

    // Adds a hover behaviour on the widget's own object.
    template <class T>
    T& AddHover(const std::function<void(T&)>& setup = {}) {
        // AddTo keeps the object inactive during this callback, so the clickable link and the
        // test's own settings are in place before the behaviour starts.
        return AddTo<T>(widget.Object(), [&](T& hover) {
            hover.clickable = &widget;
            if (setup) setup(hover);
        });
    }
};

TEST_F(HoverBehavioursTest, EnableOnHoverShowsItsObjectsOnlyWhileHovered) {
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    AddHover<EnableOnHover>([&](EnableOnHover& h) { h.objectsToEnable = {&a, &b}; });
    // Adding the behaviour is enough to hide the objects, before the first hover event.
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    widget.Hover();
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    widget.UnHover();
    EXPECT_FALSE(a.ActiveSelf());
}

TEST_F(HoverBehavioursTest, GlowOnHoverLightsTheMaterialUp) {
    // GlowOnHover is given no renderer, so the one it lights has to be on the widget's object.
    MeshRenderer& renderer = widget.Object().AddComponent<MeshRenderer>();
    AddHover<GlowOnHover>();
    widget.Hover();
    EXPECT_EQ(renderer.GetMaterial().GetColor("_BaseColor"), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    widget.UnHover();
    EXPECT_EQ(renderer.GetMaterial().GetColor("_BaseColor"), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(HoverBehavioursTest, ScaleOnHoverGrowsByItsFactorInHalfTheAnimationTime) {
    widget.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    AddHover<ScaleOnHover>([](ScaleOnHover& h) { h.scaleFactor = 1.5f; });
    widget.Hover();
    // Target 2.0 x 1.5 = 3.0. The default animation time is 0.1 s, so half is 0.05 s, with two 1
    // ms frames of tolerance. A timeout yields -1 and fails too.
    EXPECT_NEAR(SecondsUntil([&] {
                    return widget.GetTransform().LocalScale() == Vector3{3.0f, 3.0f, 3.0f};
                }),
                0.05f, 2.0f * kFrameSeconds);
    widget.UnHover();
    EXPECT_NEAR(SecondsUntil([&] {
                    return widget.GetTransform().LocalScale() == Vector3{2.0f, 2.0f, 2.0f};
                }),
                0.05f, 2.0f * kFrameSeconds);
}

TEST_F(HoverBehavioursTest, RotateOnHoverTurnsToItsAbsoluteOrientationAndBack) {
    // The starting yaw of 10 degrees tells an absolute target from a relative one: a relative turn
    // would still contain the yaw when the roll reaches 30.
    widget.GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    AddHover<RotateOnHover>([](RotateOnHover& h) { h.rotationAmount = {0.0f, 0.0f, 30.0f}; });
    widget.Hover();
    engine.RunFor(0.12f);
    EXPECT_EQ(widget.GetTransform().LocalRotation(), Quaternion::Euler(0.0f, 0.0f, 30.0f));
    widget.UnHover();
    engine.RunFor(0.12f);
    EXPECT_EQ(widget.GetTransform().LocalRotation(), Quaternion::Euler(0.0f, 10.0f, 0.0f));
}

}  // namespace
