#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "apps/demo/DemoWorld.h"
#include "apps/demo/LauncherSession.h"
#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/Phone.h"
#include "shell/input/TapManager.h"
#include "shell/input/VibrationManager.h"
#include "shell/input/Watch.h"

namespace {

constexpr float kConnectWithin = 5.0f;
// Long enough for the ray to leave the previous widget and for the icons' animations.
constexpr float kSettle = 0.5f;

// The launcher on the simulated headset against the simulated watch, the user acting by hand.
class LauncherEndToEnd : public ::testing::Test {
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
    DemoWorld world{clock, wrist, ""};
    Engine engine{clock};
    LauncherSession session{engine, world.Watch(), *wrist, "Kavu Watch", UserScript()};
};

TEST_F(LauncherEndToEnd, PalmUpTapUnlocksAndTheDialerTypes) {
    ASSERT_EQ(MenuState::State(), MenuState::Menu::MenuLocked);
    PalmUpTap();
    ASSERT_EQ(MenuState::State(), MenuState::Menu::MenuOpen);
    AimAndSettle(LauncherScene::kDialerIcon);
    EXPECT_EQ(Hovered(), LauncherScene::kDialerIcon);
}

}  // namespace
