/*
 * Checks when the settings panel's three adapters pass a slider's value on to animation time,
 * haptic strength and volume. SetUp clicks the slider to 0.7 before building the inactive panel,
 * and the tests enable it, disable it or click again. Haptics pick up the value on enabling; the
 * other two wait for a click.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "shell/apps/SetAnimationSpeed.h"
#include "shell/apps/SetHapticFeedbackOnSliderChange.h"
#include "shell/apps/SetVolumeOnSliderChange.h"
#include "shell/input/VibrationManager.h"
#include "shell/input/ZentSettings.h"
#include "tests/shell/input/SliderScene.h"

namespace {

// The settings panel's three adapters, all following one slider that the ray set to 0.7 beforehand.
class SettingsPanelTest : public SliderScene {
protected:
    SceneObject* panel = nullptr;

    void SetUp() override {
        SliderScene::SetUp();
        StepFor(0.1f);
        slider->Hover();
        FrameAtTrackX(0.7f);
        slider->Click();
        // A fatal failure in SetUp keeps the test body from running, so no test uses a panel that
        // was never created.
        ASSERT_NEAR(slider->SliderValue(), 0.7f, 1e-5f);
        panel = &engine.CreateObject("Settings");
        // Kept inactive so that the adapters have their slider before they are enabled, at a
        // moment the test picks.
        panel->SetActive(false);
        panel->AddComponent<SetAnimationSpeed>().clickableSlider = slider;
        panel->AddComponent<SetHapticFeedbackOnSliderChange>().clickableSlider = slider;
        panel->AddComponent<SetVolumeOnSliderChange>().clickableSlider = slider;
    }
};

TEST_F(SettingsPanelTest, EnablingThePanelSetsOnlyTheHapticStrength) {
    // Still 0.5: the 0.7 click came before the panel and had no effect on it.
    ASSERT_FLOAT_EQ(VibrationManager::VibrationStrength(), 0.5f);
    panel->SetActive(true);
    EXPECT_NEAR(VibrationManager::VibrationStrength(), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(ZentSettings::AnimationDuration(), 0.1f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(SettingsPanelTest, ASliderClickWritesEverySettingItDrives) {
    panel->SetActive(true);
    // 0.25 differs from the earlier 0.7 and from the starting values, so a match proves a new
    // write.
    FrameAtTrackX(0.25f);
    slider->Click();
    EXPECT_NEAR(ZentSettings::AnimationDuration(), 0.25f, 1e-5f);
    EXPECT_NEAR(AudioListener::Volume(), 0.25f, 1e-5f);
    EXPECT_NEAR(VibrationManager::VibrationStrength(), 0.25f, 1e-5f);
}

TEST_F(SettingsPanelTest, ADisabledPanelWritesNothing) {
    panel->SetActive(true);
    panel->SetActive(false);
    FrameAtTrackX(0.25f);
    slider->Click();
    EXPECT_FLOAT_EQ(ZentSettings::AnimationDuration(), 0.1f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    // The 0.7 written on enabling stays; disabling does not restore 0.5.
    EXPECT_NEAR(VibrationManager::VibrationStrength(), 0.7f, 1e-5f);
}

}  // namespace
