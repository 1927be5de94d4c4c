/*
 * Checks the behaviours that animate an object or a light when it is enabled, tapped or clicked.
 * Each test adds a behaviour to the scene, sets it going, advances the engine by part of the
 * animation's length and compares the scale, rotation or intensity with where the animation should
 * be by then. Times are engine time, so the tolerances on durations are counted in frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "shell/apps/FadeOnEnable.h"
#include "shell/apps/ScaleOnClick.h"
#include "shell/apps/ScaleOnEnable.h"
#include "shell/apps/SpinOnClick.h"
#include "shell/input/Clickable.h"
#include "shell/input/TapManager.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class WidgetBehavioursTest : public ShellSceneFixture {
protected:
    Clickable& widget = Add<Clickable>("Widget");

    Transform& WidgetTransform() { return widget.GetTransform(); }
};

TEST_F(WidgetBehavioursTest, EveryTapBouncesEveryScaleOnClickWithinTheAnimationTime) {
    // The uneven scale shows that the bounce returns to the object's own starting scale: a return
    // to one would fail on y.
    WidgetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    Transform& other = Add<ScaleOnClick>("Other").GetTransform();
    widget.Object().AddComponent<ScaleOnClick>();
    // Neither object is clicked, so the forced tap alone must start both bounces.
    TapManager::ForceTap();
    engine.RunFor(0.05f);
    EXPECT_LT(WidgetTransform().LocalScale().y, 0.1f);
    EXPECT_LT(other.LocalScale().x, 0.05f);
    engine.RunFor(0.052f);
    EXPECT_EQ(WidgetTransform().LocalScale(), (Vector3{1.0f, 2.0f, 1.0f}));
    EXPECT_EQ(other.LocalScale(), Vector3::one());
}

TEST_F(WidgetBehavioursTest, SpinOnClickSwingsOutAndSettlesAtItsStartingRotation) {
    SpinOnClick& spin = Add<SpinOnClick>("Spinner", [&](SpinOnClick& s) {
        s.GetTransform().SetEulerAngles({0.0f, 10.0f, 0.0f});
        s.clickable = &widget;
        s.spinSpeed = {0.0f, 90.0f, 0.0f};
        s.spinDurationSeconds = 1.0f;
    });
    const Quaternion start = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    engine.RunFor(0.11f);  // it spins once when enabled
    // A steady 90 degrees a second would give only 9.9 degrees after 0.11 s, so passing 60 needs a
    // swing that starts fast.
    EXPECT_GT(Quaternion::Angle(spin.GetTransform().Rotation(), start), 60.0f);
    engine.RunFor(1.0f);
    EXPECT_EQ(spin.GetTransform().Rotation(), start);

    widget.Click();
    engine.RunFor(0.11f);
    EXPECT_GT(Quaternion::Angle(spin.GetTransform().Rotation(), start), 60.0f);
    // This is 0.61 s into the 1 s spin, so the next click lands in mid-swing.
    engine.RunFor(0.5f);
    widget.Click();  // restarts from the starting rotation
    EXPECT_EQ(spin.GetTransform().Rotation(), start);
}

TEST_F(WidgetBehavioursTest, ScaleOnEnableGrowsItsDepthOverTwoSecondsEachTimeItIsEnabled) {
    ScaleOnEnable& panel = Add<ScaleOnEnable>("Panel", [](ScaleOnEnable& s) {
        s.GetTransform().SetLocalScale({1.0f, 2.0f, 3.0f});
    });
    EXPECT_EQ(panel.GetTransform().LocalScale(), (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_NEAR(SecondsUntil([&] {
                    return panel.GetTransform().LocalScale() == Vector3{1.0f, 2.0f, 3.0f};
                }),
                2.0f, 3.0f * kFrameSeconds);
    panel.Object().SetActive(false);
    panel.Object().SetActive(true);
    EXPECT_EQ(panel.GetTransform().LocalScale(), (Vector3{1.0f, 2.0f, 0.0f}));
}

TEST_F(WidgetBehavioursTest, FadeOnEnableFlashesTheLightAndFadesItOverThreeSeconds) {
    Light& light = Add<Light>("Light");
    Add<FadeOnEnable>("Flash", [&](FadeOnEnable& f) { f.targetLight = &light; });
    EXPECT_EQ(light.Intensity(), 0.0f);
    engine.Step();
    EXPECT_GT(light.Intensity(), 0.99f);
    engine.RunFor(1.5f);
    // Half of the three seconds has gone, which on a straight fade leaves half the intensity.
    EXPECT_NEAR(light.Intensity(), 0.5f, 0.01f);
    EXPECT_NEAR(SecondsUntil([&] { return light.Intensity() == 0.0f; }), 1.5f, 2.0f * kFrameSeconds);
}

}  // namespace
