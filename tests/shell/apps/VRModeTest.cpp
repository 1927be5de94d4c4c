/*
 * Checks when VR mode may start and how its fade runs, from the AllowVR setting and the opened app
 * to the value in the fade material. ToggleVRMode holds the shared InVR flag and moves
 * vrTransitionValue a little per frame, writing it to the renderer beside it. Tests change
 * settings or menu state, then measure how long the value takes to reach 1 or 0. VRToggler
 * connects a clickable toggle to the same setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshRenderer.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/apps/ToggleVRMode.h"
#include "shell/apps/VRToggler.h"
#include "shell/input/ClickableToggle.h"
#include "shell/input/ZentSettings.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class VRModeTest : public ShellSceneFixture {
protected:
    MiniApp& vrApp = Add<MiniApp>("VR app");
    MiniApp& flatApp = Add<MiniApp>("Flat app", [](MiniApp& app) { app.SetEnableVR(false); });
    MeshRenderer& fadeRenderer = Add<MeshRenderer>("Fade");
    // Must stay below fadeRenderer, which AddFade uses while the members are being initialized.
    ToggleVRMode& fade = AddFade();

    ToggleVRMode& AddFade() {
        // Switched off so that transitionDuration is set before the component is enabled.
        fadeRenderer.Object().SetActive(false);
        ToggleVRMode& mode = fadeRenderer.Object().AddComponent<ToggleVRMode>();
        mode.transitionDuration = 10.0f;
        fadeRenderer.Object().SetActive(true);
        return mode;
    }
    // Reads the material rather than the component, which shows whether the value was really
    // written.
    float Fade() const { return fadeRenderer.GetMaterial().GetFloat("_FadeValue"); }
    float SecondsToEnter() {
        // Compared with >= because the last step can overshoot 1; an equality test might never
        // hold.
        return SecondsUntil([&] { return fade.vrTransitionValue >= 1.0f; });
    }
    float SecondsToLeave() {
        return SecondsUntil([&] { return fade.vrTransitionValue <= 0.0f; });
    }
};

TEST_F(VRModeTest, SettingsStartAtTheirDefaultsAndNoAppEntersVR) {
    EXPECT_FLOAT_EQ(ZentSettings::AnimationDuration(), 0.1f);
    EXPECT_FALSE(ZentSettings::AllowVR());
    EXPECT_FALSE(ZentSettings::AllowPalmUpGestures());
    MenuState::OpenApp(&vrApp);
    engine.RunFor(0.5f);
    EXPECT_FALSE(ToggleVRMode::InVR());
    EXPECT_EQ(fade.vrTransitionValue, 0.0f);
}

TEST_F(VRModeTest, OnlyAnAppThatAllowsVREntersIt) {
    ZentSettings::SetAllowVR(true);
    MenuState::OpenApp(&flatApp);
    engine.RunFor(0.2f);
    EXPECT_FALSE(ToggleVRMode::InVR());
    MenuState::CloseApp();
    MenuState::OpenApp(&vrApp);
    // No frame runs after OpenApp, so the flag is set during the call.
    EXPECT_TRUE(ToggleVRMode::InVR());
}

// One animation time with the fade times expected from it, in seconds.
struct FadeCase {
    float animationDuration;
    float enterSeconds;
    float leaveSeconds;
};

class VRFadeTimes : public VRModeTest, public ::testing::WithParamInterface<FadeCase> {};

// transitionDuration 10: entering has a floor of 0.1 on the animation time, leaving one of 0.01.
TEST_P(VRFadeTimes, FadeInAndOutTakeTheirTimes) {
    const FadeCase c = GetParam();
    ZentSettings::SetAllowVR(true);
    ZentSettings::SetAnimationDuration(c.animationDuration);
    MenuState::OpenApp(&vrApp);
    // For 0.05 the floor applies on the way in, 0.1 x 10 = 1 s, but not on the way out, 0.05 x 10
    // = 0.5 s. For 0 both floors apply: 1 s and 0.1 s.
    EXPECT_NEAR(SecondsToEnter(), c.enterSeconds, 3.0f * kFrameSeconds);
    // Not clamped: the last step may pass 1, and that value is written and kept.
    const float top = fade.vrTransitionValue;
    EXPECT_GE(top, 1.0f);
    EXPECT_FLOAT_EQ(Fade(), top);
    // Keeps running to show that the fade has stopped rather than climbing on.
    engine.RunFor(0.1f);
    EXPECT_FLOAT_EQ(Fade(), top);

    MenuState::CloseApp();
    EXPECT_NEAR(SecondsToLeave(), c.leaveSeconds, 3.0f * kFrameSeconds);
    // Leaving can overshoot as well, to slightly below zero.
    EXPECT_LE(Fade(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationDurations, VRFadeTimes,
    ::testing::Values(FadeCase{0.1f, 1.0f, 1.0f}, FadeCase{0.0f, 1.0f, 0.1f}, FadeCase{0.05f, 1.0f, 0.5f}),
    [](const ::testing::TestParamInfo<FadeCase>& info) {
        // Test names may hold just letters, digits and underscores, so 0.05 becomes "Hundredths5".
        // Adding 0.5 rounds, as truncation could turn 4.99 into 4.
        return "Hundredths" + std::to_string(static_cast<int>(info.param.animationDuration * 100.0f + 0.5f));
    });

TEST_F(VRModeTest, NothingWritesTheFadeUntilItMoves) {
    // Neither end of the fade, so a write at rest would replace it visibly.
    fadeRenderer.GetMaterial().SetFloat("_FadeValue", 0.7f);
    engine.RunFor(0.2f);
    EXPECT_FLOAT_EQ(Fade(), 0.7f);
}

TEST_F(VRModeTest, SetVRActiveWithoutPermissionIsClearedTheNextFrame) {
    ToggleVRMode::SetVRActive();
    // AllowVR is off by default, and the fade's own frame enforces that.
    engine.Step();
    EXPECT_FALSE(ToggleVRMode::InVR());
    EXPECT_EQ(fade.vrTransitionValue, 0.0f);
}

TEST_F(VRModeTest, TheTogglerShowsTheSettingAndSwitchingVROnFadesAtOnce) {
    ClickableToggle& toggle = Add<ClickableToggle>("VR toggle");
    // Set against AllowVR, and before the counter is attached, so the one counted change comes
    // from the toggler correcting it.
    toggle.SetToggleValue(true);
    int changes = 0;
    toggle.OnToggleValueChanged.Add([&changes] { ++changes; });
    Add<VRToggler>("VR toggler", [&](VRToggler& t) { t.clickableToggle = &toggle; });
    EXPECT_FALSE(toggle.ToggleValue());  // mirrors AllowVR
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ToggleVRMode::InVR());

    toggle.Click();
    EXPECT_TRUE(ZentSettings::AllowVR());
    EXPECT_TRUE(ToggleVRMode::InVR());
    engine.RunFor(0.5f);
    // Entering takes 1 s, so about 0.5 is reached by now; 0.4 leaves a margin.
    EXPECT_GT(fade.vrTransitionValue, 0.4f);

    toggle.Click();
    EXPECT_FALSE(ZentSettings::AllowVR());
    EXPECT_TRUE(ToggleVRMode::InVR());  // the fade's next frame notices
    engine.Step();
    EXPECT_FALSE(ToggleVRMode::InVR());
    // A timeout would give -1, so this proves that the fade did return to zero, over some time.
    EXPECT_GT(SecondsToLeave(), 0.0f);
}

}  // namespace
