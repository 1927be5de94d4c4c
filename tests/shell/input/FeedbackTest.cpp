#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "shell/input/Clickable.h"
#include "shell/input/PlaySoundOnClick.h"
#include "shell/input/TapManager.h"
#include "shell/input/TapSound.h"
#include "shell/input/VibrateAndAudioOnHover.h"
#include "shell/input/VibrateOnTap.h"
#include "shell/input/VibrationManager.h"
#include "tests/shell/input/ShellFixture.h"

namespace {

using Kavu::Interaction::Gesture;

class Feedback : public ShellFixture {
protected:
    void ConnectWatch() {
        PublishWatch();
        engine.Step();
        ConnectPeer();
        gatt.TakeCalls();
    }
    AudioSource& Sound(const std::string& name) {
        auto& source = engine.CreateObject(name).AddComponent<AudioSource>();
        source.SetClip(std::make_shared<AudioClip>(AudioClip{name, 2.0f}));
        return source;
    }
};

struct StrengthCase {
    float strength;
    std::size_t pulses;
};

class VibrationGate : public Feedback, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(VibrationGate, StrengthAtOrBelowAHundredthSendsNothing) {
    ConnectWatch();
    VibrationManager::SetVibrationStrength(GetParam().strength);
    VibrationManager::Vibrate();
    EXPECT_EQ(Pulses().size(), GetParam().pulses);
}

INSTANTIATE_TEST_SUITE_P(Strengths, VibrationGate,
                         ::testing::Values(StrengthCase{0.0f, 0}, StrengthCase{0.01f, 0},
                                           StrengthCase{0.011f, 1}, StrengthCase{0.5f, 1}));

TEST_F(Feedback, VibrationManagerStartsAt10MillisAndHalfStrength) {
    EXPECT_EQ(VibrationManager::VibrationDurationMillis(), 10);
    EXPECT_EQ(VibrationManager::VibrationStrength(), 0.5f);
    // Without a published manager a pulse goes nowhere.
    VibrationManager::Vibrate();
    EXPECT_TRUE(Pulses().empty());
}

// Every gesture pulses, a clench as a tap does, with the length and amplitude swapped into place.
TEST_F(Feedback, EveryWatchGesturePulsesOnceAndOnlyWhileEnabled) {
    ConnectWatch();
    auto& vibrate = Add<VibrateOnTap>("vibrate on tap");
    VibrationManager::SetVibrationStrength(0.0f);
    SendGesture(Gesture::Clench);
    SendGesture(Gesture::Tap);
    // 10 ms at amplitude 0.3.
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"0A090801159A99993E180A", "0A090801159A99993E180A"}));
    vibrate.SetEnabled(false);
    vibrate.SetEnabled(true);
    EXPECT_EQ(manager->m_GestureEvent->Count(), 1u);
    vibrate.SetEnabled(false);
    SendGesture(Gesture::Tap);
    EXPECT_EQ(Pulses().size(), 2u);
}

TEST_F(Feedback, TapSoundPlaysFromItsOffsetOnEveryTap) {
    AudioSource& source = Sound("tap");
    Add<TapSound>("tap sound", [&](TapSound& t) {
        t.audioSource = &source;
        t.timeOffset = 0.25f;
    });
    TapManager::ForceTap();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetTime(), 0.25f);
    TapManager::ForceTap();
    EXPECT_EQ(source.PlayCount(), 2);
}

// Taps reach the tap sound; only accepted clicks reach the click sound.
TEST_F(Feedback, DebouncedClickIsSilentWhileTheTapSoundPlays) {
    AudioSource& tapSource = Sound("tap");
    Add<TapSound>("tap sound", [&](TapSound& t) { t.audioSource = &tapSource; });
    SceneObject& button = engine.CreateObject("button");
    button.SetActive(false);
    auto& widget = button.AddComponent<Clickable>();
    widget.secondsBetweenClicks = 0.5f;
    auto& clickSource = button.AddComponent<AudioSource>();
    auto& clickSound = button.AddComponent<PlaySoundOnClick>();
    clickSound.clickable = &widget;
    button.SetActive(true);
    EXPECT_EQ(clickSound.audioSource, &clickSource);
    TapManager::OnTap.Add([&] { widget.Click(); });

    StepFor(1.0f);
    TapManager::ForceTap();
    StepFor(0.1f);
    TapManager::ForceTap();

    EXPECT_EQ(tapSource.PlayCount(), 2);
    EXPECT_EQ(clickSource.PlayCount(), 1);
}

TEST_F(Feedback, HoverSoundPlaysOncePerHover) {
    auto& widget = Add<Clickable>("button");
    AudioSource& source = Sound("hover");
    Add<VibrateAndAudioOnHover>("hover sound", [&](VibrateAndAudioOnHover& h) {
        h.clickable = &widget;
        h.audioSource = &source;
    });
    widget.Hover();
    StepFor(1.0f);
    widget.UnHover();
    EXPECT_EQ(source.PlayCount(), 1);
    widget.Hover();
    EXPECT_EQ(source.PlayCount(), 2);
}

}  // namespace
