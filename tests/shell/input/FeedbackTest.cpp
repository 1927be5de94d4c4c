/*
 * Checks what the user feels, hears and sees in answer to taps, clicks, hovers and slider
 * movement. Tests raise the input through TapManager, a widget, a simulated watch gesture or a ray
 * moved along a slider track, then count the pulses sent to the watch and the plays of audio
 * sources and particle systems. Pulses need a published and connected watch, so the fixtures
 * connect one before the input starts. Several tests send one input down two paths, such as sound
 * and pulse, to show which of them a gate or debounce stops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "shell/input/Clickable.h"
#include "shell/input/PlaySoundOnClick.h"
#include "shell/input/TapManager.h"
#include "shell/input/TapSound.h"
#include "shell/input/TapVFX.h"
#include "shell/input/VibrateAndAudioOnHover.h"
#include "shell/input/VibrateOnPreviewInterval.h"
#include "shell/input/VibrateOnTap.h"
#include "shell/input/VibrationManager.h"
#include "tests/shell/input/ShellFixture.h"
#include "tests/shell/input/SliderScene.h"

namespace {

using Kavu::Interaction::Gesture;

class Feedback : public ShellFixture {
protected:
    // The manager is published and stepped once before the peer connects. The calls recorded up to
    // then are taken and discarded, so that a test starts from an empty record.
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

// The cases sit on both sides of the threshold: 0.01 itself still sends nothing, while 0.011 sends
// one pulse.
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
    // At strength 0 VibrationManager::Vibrate sends nothing, so the two pulses expected below show
    // that gesture pulses do not pass through that gate.
    VibrationManager::SetVibrationStrength(0.0f);
    SendGesture(Gesture::Clench);
    SendGesture(Gesture::Tap);
    // 10 ms at amplitude 0.3.
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"0A090801159A99993E180A", "0A090801159A99993E180A"}));
    vibrate.SetEnabled(false);
    vibrate.SetEnabled(true);
    // A second listener left behind by the disable and enable would make each gesture pulse twice.
    EXPECT_EQ(manager->m_GestureEvent->Count(), 1u);
    vibrate.SetEnabled(false);
    SendGesture(Gesture::Tap);
    // Pulses() still holds the two from before, so an unchanged count means that the last tap sent
    // nothing.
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
    // No time passes between the taps, so the second one arrives while the source is still playing
    // and must count as a new play.
    TapManager::ForceTap();
    EXPECT_EQ(source.PlayCount(), 2);
}

// Taps reach the tap sound; only accepted clicks reach the click sound.
TEST_F(Feedback, DebouncedClickIsSilentWhileTheTapSoundPlays) {
    AudioSource& tapSource = Sound("tap");
    Add<TapSound>("tap sound", [&](TapSound& t) { t.audioSource = &tapSource; });
    SceneObject& button = engine.CreateObject("button");
    // The button stays inactive while it is put together, so that its click sound already has its
    // widget when it is enabled.
    button.SetActive(false);
    auto& widget = button.AddComponent<Clickable>();
    widget.secondsBetweenClicks = 0.5f;
    auto& clickSource = button.AddComponent<AudioSource>();
    auto& clickSound = button.AddComponent<PlaySoundOnClick>();
    clickSound.clickable = &widget;
    button.SetActive(true);
    // The field was not assigned here: the component found the AudioSource on its own object.
    EXPECT_EQ(clickSound.audioSource, &clickSource);
    TapManager::OnTap.Add([&] { widget.Click(); });

    // The debounce also measures the first tap from time zero. At 1.0 s it is clear of the 0.5 s
    // window and clicks; the tap at 1.1 s is only 0.1 s after it and is dropped.
    StepFor(1.0f);
    TapManager::ForceTap();
    StepFor(0.1f);
    TapManager::ForceTap();

    EXPECT_EQ(tapSource.PlayCount(), 2);
    EXPECT_EQ(clickSource.PlayCount(), 1);
}

// A bubble-like template: its copy's click sound follows the copy's widget, with the template's values.
TEST_F(Feedback, CopiedWidgetKeepsItsValuesAndFollowsOnlyItself) {
    SceneObject& holder = engine.CreateObject("templates");
    // Under an inactive parent the template itself does not run, and only the copy made from it
    // reacts to input.
    holder.SetActive(false);
    SceneObject& bubble = engine.CreateObject("Bubble");
    bubble.GetTransform().SetParent(&holder.GetTransform());
    auto& widget = bubble.AddComponent<Clickable>();
    widget.secondsBetweenClicks = 0.25f;
    bubble.AddComponent<AudioSource>();
    auto& sound = bubble.AddComponent<PlaySoundOnClick>();
    sound.clickable = &widget;
    sound.timeOffset = 0.5f;
    AudioSource& hoverSource = Sound("hover");
    auto& hover = bubble.AddComponent<VibrateAndAudioOnHover>();
    hover.clickable = &widget;
    hover.audioSource = &hoverSource;

    SceneObject& copy = SceneObject::Instantiate(bubble);
    auto* copiedWidget = copy.GetComponent<Clickable>();
    ASSERT_NE(copiedWidget, nullptr);
    ASSERT_NE(copy.GetComponent<PlaySoundOnClick>(), nullptr);
    ASSERT_NE(copy.GetComponent<VibrateAndAudioOnHover>(), nullptr);
    EXPECT_EQ(copiedWidget->secondsBetweenClicks, 0.25f);
    // A reference to a component inside the template now points at its counterpart in the copy,
    // while the hover source, which lies outside the template, stays shared.
    EXPECT_EQ(copy.GetComponent<PlaySoundOnClick>()->clickable, copiedWidget);
    EXPECT_EQ(copy.GetComponent<VibrateAndAudioOnHover>()->audioSource, &hoverSource);
    StepFor(1.0f);
    copiedWidget->Click();
    copiedWidget->Hover();
    EXPECT_EQ(copy.GetComponent<AudioSource>()->PlayCount(), 1);
    EXPECT_EQ(bubble.GetComponent<AudioSource>()->PlayCount(), 0);
    EXPECT_EQ(hoverSource.PlayCount(), 1);
    // A count of 2 would mean that the copy had taken over a listener as well as adding its own.
    EXPECT_EQ(copiedWidget->OnClick.Count(), 1u);
}

TEST_F(Feedback, HoverSoundPlaysOncePerHover) {
    auto& widget = Add<Clickable>("button");
    AudioSource& source = Sound("hover");
    Add<VibrateAndAudioOnHover>("hover sound", [&](VibrateAndAudioOnHover& h) {
        h.clickable = &widget;
        h.audioSource = &source;
    });
    widget.Hover();
    // The widget stays hovered for a whole second, which must not start the sound again.
    StepFor(1.0f);
    widget.UnHover();
    EXPECT_EQ(source.PlayCount(), 1);
    widget.Hover();
    EXPECT_EQ(source.PlayCount(), 2);
}

}  // namespace

namespace {

class SliderTicks : public SliderScene {
protected:
    AudioSource* tick = nullptr;

    // The base SetUp comes first because it provides the slider that the ticks component is given.
    // The watch is connected by hand here, as this fixture does not derive from Feedback.
    void SetUp() override {
        SliderScene::SetUp();
        PublishWatch();
        engine.Step();
        ConnectPeer();
        tick = &engine.CreateObject("tick").AddComponent<AudioSource>();
        Add<VibrateOnPreviewInterval>("ticks", [&](VibrateOnPreviewInterval& v) {
            v.clickableSlider = slider;
            v.vibrateIntervals = 10.0f;
            v.audioSource = tick;
        });
        gatt.TakeCalls();
    }
    // Moves the preview from one track x to another in steps of a hundredth, one frame each.
    void Sweep(float from, float to) {
        // Rounding matters because a float difference such as 0.35 - 0.05 may come out just under
        // 0.3, and cutting it off would lose a step.
        const int steps = static_cast<int>(std::lround(std::abs(to - from) * 100.0f));
        // Both ends get a frame, so 0.05 to 0.35 takes 30 steps and 31 frames.
        for (int i = 0; i <= steps; ++i) FrameAtTrackX(from + (to - from) * static_cast<float>(i) / steps);
    }
};

TEST_F(SliderTicks, OneTickPerStepBoundaryInEitherDirection) {
    // An interval of 10 is a tenth of the track, so this crosses 0.1, 0.2 and 0.3. The way back to
    // 0.25 crosses only 0.3 again, for a fourth tick.
    Sweep(0.05f, 0.35f);
    EXPECT_EQ(Pulses().size(), 3u);
    EXPECT_EQ(tick->PlayCount(), 3);
    Sweep(0.35f, 0.25f);
    EXPECT_EQ(Pulses().size(), 4u);
    EXPECT_EQ(tick->PlayCount(), 4);
}

TEST_F(SliderTicks, RestingInAStepGivesNoTickAndAJumpGivesOne) {
    for (int frame = 0; frame < 10; ++frame) FrameAtTrackX(0.05f);
    EXPECT_EQ(tick->PlayCount(), 0);
    // The jump passes four boundaries, at 0.1, 0.2, 0.3 and 0.4, within one frame and still gives
    // a single tick. The move to 0.46 stays in the same step.
    FrameAtTrackX(0.45f);
    FrameAtTrackX(0.46f);
    EXPECT_EQ(tick->PlayCount(), 1);
    EXPECT_EQ(Pulses().size(), 1u);
}

struct TickStrength {
    float strength;
    std::size_t pulses;
};

class SliderTickStrength : public SliderTicks, public ::testing::WithParamInterface<TickStrength> {};

// The tick's pulse goes through the strength gate; its sound does not.
TEST_P(SliderTickStrength, PulseOnlyAboveAHundredth) {
    VibrationManager::SetVibrationStrength(GetParam().strength);
    // The first frame is compared with the step at the start of the track, so landing at 0.15
    // crosses one boundary.
    FrameAtTrackX(0.15f);
    EXPECT_EQ(tick->PlayCount(), 1);
    EXPECT_EQ(Pulses().size(), GetParam().pulses);
}

INSTANTIATE_TEST_SUITE_P(Strengths, SliderTickStrength,
                         ::testing::Values(TickStrength{0.01f, 0}, TickStrength{0.011f, 1}));

TEST_F(SliderTicks, ZeroStepWidthNeverTicks) {
    engine.FindFirstObjectByType<VibrateOnPreviewInterval>()->vibrateIntervals = 0.0f;
    // With an interval of 10 this sweep would cross nine boundaries.
    Sweep(0.05f, 0.95f);
    EXPECT_EQ(tick->PlayCount(), 0);
}

class TapEffect : public SliderScene {
protected:
    ParticleSystem* burst = nullptr;
    TapVFX* effect = nullptr;

    void SetUp() override {
        SliderScene::SetUp();
        SceneObject& holder = engine.CreateObject("effects");
        holder.GetTransform().SetPosition({0, 1, 0});
        effect = &Add<TapVFX>("tap effect", [&](TapVFX& t) {
            burst = &t.Object().AddComponent<ParticleSystem>();
            t.ps = burst;
        });
        // Passing false keeps the local position, so the effect sits at the holder. With the
        // holder at y = 1, local and world positions differ and the test can tell them apart.
        effect->GetTransform().SetParent(&holder.GetTransform(), false);
    }
};

// Without an editor-set selector it finds the scene's, bursts at the hit point, and back at its starting
// local position when the ray hits nothing.
TEST_F(TapEffect, BurstsAtTheHitPointOrAtItsStartingPlace) {
    EXPECT_EQ(effect->raySelector, selector);
    effect->GetTransform().SetLocalPosition({0, 0, 1});
    FrameAtTrackX(0.5f);
    TapManager::ForceTap();
    // This is the world position: under the holder, the local one is (0, -1, 4.95).
    EXPECT_EQ(effect->GetTransform().Position(), Vector3(0, 0, 4.95f));
    EXPECT_EQ(burst->PlayCount(), 1);
    source->GetTransform().SetPosition({10, 0, 0});
    // The selector has to cast from the new place first, or the tap would still see the old hit.
    engine.Step();
    TapManager::ForceTap();
    EXPECT_EQ(effect->GetTransform().LocalPosition(), Vector3::zero());
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->PlayCount(), 2);
}

}  // namespace
