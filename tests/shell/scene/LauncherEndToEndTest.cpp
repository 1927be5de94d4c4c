#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/demo/DemoWorld.h"
#include "apps/demo/LauncherSession.h"
#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/Text.h"
#include "engine/xr/HandTracking.h"
#include "shell/apps/Bubble.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/Phone.h"
#include "shell/input/RaycastManager.h"
#include "shell/input/TapManager.h"
#include "shell/input/VibrationManager.h"
#include "shell/input/Watch.h"
#include "shell/input/ZentSettings.h"

namespace {

constexpr float kConnectWithin = 5.0f;
// Long enough for the ray to leave the previous widget and for the icons' animations.
constexpr float kSettle = 0.5f;

// The launcher on the simulated headset against the simulated watch, the user acting by hand once the
// script (none, or the built-in tour) has run.
template <bool kTour>
class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StepUntil([&] { return session.Manager().IsConnected(); }, kConnectWithin));
        StepFor(kSettle);
    }

    void Do(UserScript::Action::Kind kind, std::string target = {}, float fraction = 0.5f) {
        UserScript::Action action;
        action.at = Time::time();
        action.kind = kind;
        action.target = std::move(target);
        action.fraction = fraction;
        session.User().Perform(action);
    }
    void AimAndSettle(const std::string& widget) {
        Do(UserScript::Action::Kind::Aim, widget);
        StepFor(kSettle);
    }
    void PalmUpTap() {
        Do(UserScript::Action::Kind::PalmUp);
        StepFor(kSettle);
        TapAndWait();
        Do(UserScript::Action::Kind::PalmDown);
        StepFor(kSettle);
    }
    // A watch tap, stepped until the tap reached the shell.
    void TapAndWait() {
        const float before = TapManager::LastTap();
        Do(UserScript::Action::Kind::Tap);
        ASSERT_TRUE(StepUntil([&] { return TapManager::LastTap() > before; }, 1.0f));
        StepFor(kSettle);
    }
    void StepFor(float seconds) {
        const float end = Time::time() + seconds;
        while (Time::time() < end) session.Step();
    }
    void Open(const char* icon) {
        AimAndSettle(icon);
        TapAndWait();
    }
    // Each slider's text, and the VR toggle, in the open settings.
    std::vector<std::string> SettingsShown() const {
        std::vector<std::string> shown;
        for (const char* slider : {LauncherScene::kAnimationSpeedSlider, LauncherScene::kHapticStrengthSlider,
                                   LauncherScene::kVolumeSlider})
            shown.push_back(
                engine.Find(std::string(slider) + " Value")->template GetComponent<Text>()->Content());
        shown.push_back(session.Scene().vrToggle->ToggleValue() ? "VR on" : "VR off");
        return shown;
    }
    // Whether the rim that lights the widget while it is hovered is shown.
    bool RimShown(const std::string& widget) const { return engine.Find(widget + " Rim") != nullptr; }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const float end = Time::time() + seconds;
        while (Time::time() < end) {
            session.Step();
            if (done()) return true;
        }
        return false;
    }
    std::string Hovered() const {
        const Clickable* hovered = session.Scene().raySelector->SelectedClickable();
        return hovered ? hovered->Object().Name() : std::string();
    }

    VirtualClock clock;
    std::shared_ptr<UserWatchSource> wrist = std::make_shared<UserWatchSource>();
    DemoWorld world{clock, wrist, PlatformChoice::Parse("android"), ""};
    Engine engine{clock};
    LauncherSession session{engine, world.Watch(), *wrist, "Kavu Watch",
                            kTour ? UserScript::BuiltInTour() : UserScript()};
};

using LauncherEndToEnd = LauncherRun<false>;

// The tap's notification, the shell's dispatch of it and the dialer's opening share one frame.
TEST_F(LauncherEndToEnd, AWatchTapOnTheDialerIconOpensItInTheFrameTheTapArrives) {
    ASSERT_EQ(MenuState::State(), MenuState::Menu::MenuLocked);
    PalmUpTap();
    ASSERT_EQ(MenuState::State(), MenuState::Menu::MenuOpen);
    AimAndSettle(LauncherScene::kDialerIcon);
    ASSERT_EQ(Hovered(), LauncherScene::kDialerIcon);

    int tapFrame = -1;
    const auto token = TapManager::OnTap.Add([&] { tapFrame = Time::frameCount(); });
    Do(UserScript::Action::Kind::Tap);
    int openFrame = -1;
    for (int frame = 0; frame < 100 && openFrame < 0; ++frame) {
        session.Step();
        if (MenuState::State() == MenuState::Menu::AppOpen) openFrame = Time::frameCount();
    }
    TapManager::OnTap.Remove(token);
    ASSERT_GE(openFrame, 0);
    EXPECT_EQ(openFrame, tapFrame);
    EXPECT_EQ(MenuState::OpenedApp(), session.Scene().dialer.Get());
}

TEST_F(LauncherEndToEnd, ThreeKeysShow123AndAPalmUpTapClosesTheDialer) {
    PalmUpTap();
    AimAndSettle(LauncherScene::kDialerIcon);
    TapAndWait();
    ASSERT_EQ(MenuState::State(), MenuState::Menu::AppOpen);
    for (const char* key : {"1", "2", "3"}) {
        AimAndSettle(LauncherScene::KeyName(key));
        TapAndWait();
    }
    EXPECT_EQ(session.Scene().dialText->Content(), "123");
    AimAndSettle(LauncherScene::kDeleteKey);
    TapAndWait();
    EXPECT_EQ(session.Scene().dialText->Content(), "12");

    PalmUpTap();
    EXPECT_EQ(MenuState::State(), MenuState::Menu::MenuOpen);
    EXPECT_EQ(MenuState::OpenedApp(), nullptr);
    // The number outlives the dialer; clear empties it.
    AimAndSettle(LauncherScene::kDialerIcon);
    TapAndWait();
    EXPECT_EQ(session.Scene().dialText->Content(), "12");
    AimAndSettle(LauncherScene::kClearKey);
    TapAndWait();
    EXPECT_EQ(Phone::DialNumber(), "");
}

// The slider's ticks reach the watch with the strength the settings chose, and a tap's own pulse keeps
// its fixed strength.
TEST_F(LauncherEndToEnd, TheWatchReceivesTheHapticStrengthTheSettingsChoose) {
    PalmUpTap();
    AimAndSettle(LauncherScene::kSettingsIcon);
    TapAndWait();
    ASSERT_EQ(MenuState::OpenedApp(), session.Scene().settings.Get());
    for (const float strength : {0.8f, 0.35f}) {
        SCOPED_TRACE(strength);
        Do(UserScript::Action::Kind::Slide, LauncherScene::kHapticStrengthSlider, strength);
        StepFor(kSettle);
        TapAndWait();
        ASSERT_NEAR(VibrationManager::VibrationStrength(), strength, 0.02f);
        const std::size_t before = world.Watch().InputsReceived();
        // Half the track away: the preview crosses ticks on the way.
        Do(UserScript::Action::Kind::Slide, LauncherScene::kHapticStrengthSlider,
           strength > 0.5f ? 0.3f : 0.85f);
        StepFor(kSettle);
        ASSERT_GT(world.Watch().InputsReceived(), before);
        const auto inputs = world.Watch().ReceivedInputs();
        const auto& last = inputs.back();
        ASSERT_TRUE(last.message);
        EXPECT_NEAR(last.message->hapticevent().intensity(), strength, 0.02f);
        EXPECT_EQ(last.message->hapticevent().length(), VibrationManager::VibrationDurationMillis());
    }
}

// The person walks back into range and the launcher connects again seconds after the loss was noticed,
// long before the enforcer's own period.
TEST_F(LauncherEndToEnd, ALostLinkHidesTheWatchDependentObjectsUntilTheWatchIsBackSecondsLater) {
    const LauncherScene& scene = session.Scene();
    for (const auto& object : scene.watchDependent) ASSERT_TRUE(object->ActiveInHierarchy());
    world.Watch().LoseLink();
    ASSERT_TRUE(StepUntil([&] { return !session.Manager().IsConnected(); }, 6.0f));
    const float noticedAt = Time::time();
    StepFor(kSettle);
    for (const auto& object : scene.watchDependent)
        EXPECT_FALSE(object->ActiveInHierarchy()) << object->Name();
    EXPECT_TRUE(scene.connectPrompt->ActiveInHierarchy());

    ASSERT_TRUE(StepUntil([&] { return session.Manager().IsConnected(); }, 4.0f));
    EXPECT_LT(Time::time() - noticedAt, 3.5f);
    EXPECT_LT(scene.enforcer->lastConnectionTime, noticedAt) << "the enforcer made no attempt";
    StepFor(kSettle);
    for (const auto& object : scene.watchDependent)
        EXPECT_TRUE(object->ActiveInHierarchy()) << object->Name();
    EXPECT_FALSE(scene.connectPrompt->ActiveInHierarchy());
}

// The settings open showing what is in force, and opening them changes nothing.
TEST_F(LauncherEndToEnd, TheSettingsOpenShowingTheValuesInForce) {
    PalmUpTap();
    Open(LauncherScene::kSettingsIcon);
    ASSERT_EQ(MenuState::OpenedApp(), session.Scene().settings.Get());
    EXPECT_EQ(SettingsShown(), (std::vector<std::string>{"10%", "50%", "100%", "VR off"}));
    EXPECT_EQ(VibrationManager::VibrationStrength(), 0.5f) << "not reset by the slider";
    EXPECT_EQ(ZentSettings::AnimationDuration(), 0.1f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

// The scene's hover feedback beyond the icons.
TEST_F(LauncherEndToEnd, KeysTheVRToggleAndBubblesLightUpWhileHovered) {
    PalmUpTap();
    Open(LauncherScene::kDialerIcon);
    const std::string key = LauncherScene::KeyName("5");
    EXPECT_FALSE(RimShown(key));
    AimAndSettle(key);
    EXPECT_TRUE(RimShown(key));
    AimAndSettle(LauncherScene::KeyName("6"));
    EXPECT_FALSE(RimShown(key)) << "gone with the hover";
    EXPECT_TRUE(RimShown(LauncherScene::KeyName("6")));
    PalmUpTap();

    Open(LauncherScene::kSettingsIcon);
    AimAndSettle(LauncherScene::kVRToggle);
    EXPECT_TRUE(RimShown(LauncherScene::kVRToggle));
    AimAndSettle(LauncherScene::kCloseButton);
    EXPECT_FALSE(RimShown(LauncherScene::kVRToggle));
    TapAndWait();

    Open(LauncherScene::kBubblesIcon);
    Do(UserScript::Action::Kind::Aim, "bubble");
    ASSERT_TRUE(
        StepUntil([&] { return !Hovered().empty() && Hovered() != LauncherScene::kBubblesIcon; }, 2.0f));
    StepFor(kSettle);
    const Clickable* bubble = session.Scene().raySelector->SelectedClickable();
    ASSERT_NE(bubble->Object().GetComponent<Bubble>(), nullptr);
    const Transform& rim = *bubble->GetTransform().GetChild(0);
    EXPECT_EQ(rim.Object().Name(), "Bubble Rim");
    EXPECT_TRUE(rim.Object().ActiveSelf());
}

// With the gaze as the ray, the palm turned up leaves the ray on a key: the tap goes back to the menu and
// types nothing.
TEST_F(LauncherEndToEnd, WithTheGazeAPalmUpTapGoesBackToTheMenuWithoutTypingTheKeyInSight) {
    PalmUpTap();
    AimAndSettle(LauncherScene::kGazeInputButton);
    TapAndWait();
    ASSERT_EQ(RaycastManager::Provider(), session.Scene().gazeRay.Get());
    StepFor(1.0f);  // the selector's pause after a change of ray
    // The left hand's pinch, held for a frame: the gaze input's tap.
    const auto pinch = [&] {
        const float before = TapManager::LastTap();
        HandTracking::SetTracked(Handedness::Left, true);
        HandTracking::SetPinching(Handedness::Left, true);
        session.Step();
        HandTracking::SetPinching(Handedness::Left, false);
        EXPECT_GT(TapManager::LastTap(), before);
        StepFor(kSettle);
    };
    AimAndSettle(LauncherScene::kDialerIcon);
    pinch();
    ASSERT_EQ(MenuState::OpenedApp(), session.Scene().dialer.Get());
    const std::string dialed = Phone::DialNumber();
    AimAndSettle(LauncherScene::KeyName("5"));
    pinch();
    ASSERT_EQ(Phone::DialNumber(), dialed + "5");

    Do(UserScript::Action::Kind::PalmUp);
    StepFor(kSettle);
    ASSERT_EQ(Hovered(), LauncherScene::KeyName("5")) << "the gaze stays on the key";
    pinch();
    EXPECT_EQ(MenuState::State(), MenuState::Menu::MenuOpen);
    EXPECT_EQ(Phone::DialNumber(), dialed + "5");
}

class AfterTheTour : public LauncherRun<true> {
protected:
    void SetUp() override {
        LauncherRun<true>::SetUp();
        ASSERT_TRUE(StepUntil([&] { return session.User().Finished(); }, 60.0f));
        StepFor(1.0f);
    }
};

// The tour changes the settings on its way and puts them back, so that what a person opens next shows
// as it did at the start: no VR fade over it.
TEST_F(AfterTheTour, TheSettingsAreTheOnesItStartedWithAndAnAppOpensClear) {
    EXPECT_EQ(MenuState::State(), MenuState::Menu::MenuLocked);
    EXPECT_FALSE(ZentSettings::AllowVR());
    EXPECT_NEAR(ZentSettings::AnimationDuration(), 0.1f, 0.005f);
    EXPECT_NEAR(VibrationManager::VibrationStrength(), 0.5f, 0.005f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(RaycastManager::Provider(), session.Scene().watchRay.Get());

    session.User().TakeOver();
    PalmUpTap();
    Open(LauncherScene::kSettingsIcon);
    EXPECT_EQ(SettingsShown(), (std::vector<std::string>{"10%", "50%", "100%", "VR off"}));
    EXPECT_NEAR(VibrationManager::VibrationStrength(), 0.5f, 0.005f);
    AimAndSettle(LauncherScene::kCloseButton);
    TapAndWait();
    Open(LauncherScene::kDialerIcon);
    StepFor(3.0f);
    EXPECT_LE(session.Scene().vrFade->vrTransitionValue, 0.0f);
}

}  // namespace
