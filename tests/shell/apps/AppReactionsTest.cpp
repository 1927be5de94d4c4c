/*
 * Checks what clicks and app transitions do: icons open apps, the close button closes them, and
 * reactions switch a target object on or off. Clicks and direct MenuState calls act at once, so no
 * test here steps a frame between an action and its check. All of them share the menu's static
 * state, and the expected results depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "shell/apps/ActivateOnAppOpen.h"
#include "shell/apps/CloseCurrentApp.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/apps/ToggleActiveOnAppOpen.h"
#include "shell/input/Clickable.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

using Menu = MenuState::Menu;

// Two app icons with their widgets, a close button, and objects that the reactions switch.
class AppReactionsTest : public ShellSceneFixture {
protected:
    // The icons come before the apps because the apps' initialisers take references to them.
    Clickable& iconA = Add<Clickable>("Icon A");
    Clickable& iconB = Add<Clickable>("Icon B");
    MiniApp& appA = AddApp(iconA);
    MiniApp& appB = AddApp(iconB);
    Clickable& closeButton = AddCloseButton();
    SceneObject& target = engine.CreateObject("Target");

    MiniApp& AddApp(Clickable& icon) {
        // The widget is assigned in the setup callback, which is where these tests wire a
        // component's references.
        return AddTo<MiniApp>(icon.Object(), [&](MiniApp& app) { app.clickable = &icon; });
    }
    Clickable& AddCloseButton() {
        Clickable& button = Add<Clickable>("Close");
        AddTo<CloseCurrentApp>(button.Object(), [&](CloseCurrentApp& close) { close.clickable = &button; });
        return button;
    }
};

TEST_F(AppReactionsTest, IconsOpenOnlyFromTheOpenMenuAndTheCloseButtonOnlyClosesAnOpenApp) {
    int transitions = 0;
    MenuState::OnMenuStateChanged.Add([&transitions] { ++transitions; });
    closeButton.Click();
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
    // Closing with no app open must not even notify the listeners.
    EXPECT_EQ(transitions, 0);

    iconA.Click();
    EXPECT_EQ(MenuState::OpenedApp(), &appA);
    iconB.Click();
    EXPECT_EQ(MenuState::OpenedApp(), &appA);
    // Only the first icon's click counts; the second icon is ignored while an app is open.
    EXPECT_EQ(transitions, 1);

    closeButton.Click();
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
    EXPECT_EQ(MenuState::OpenedApp(), nullptr);

    MenuState::LockMenu();
    iconA.Click();
    closeButton.Click();
    EXPECT_EQ(MenuState::State(), Menu::MenuLocked);
    // The three transitions are the open, the close and the lock. The two clicks on the locked
    // menu add none.
    EXPECT_EQ(transitions, 3);
}

TEST_F(AppReactionsTest, ActivateOnAppOpenFollowsOnlyItsOwnApp) {
    Add<ActivateOnAppOpen>("Reaction", [&](ActivateOnAppOpen& r) {
        r.app = &appA;
        r.targetToActivate = &target;
    });
    target.SetActive(false);

    MenuState::OpenApp(&appB);
    EXPECT_FALSE(target.ActiveSelf());
    // Made active by hand so that a wrong reaction to the close of the other app would show.
    target.SetActive(true);
    MenuState::CloseApp();
    EXPECT_TRUE(target.ActiveSelf());

    MenuState::OpenApp(&appA);
    // Switched off during the app, so the check after the close proves that closing does not
    // activate the target. Only the next opening does.
    target.SetActive(false);
    MenuState::CloseApp();
    EXPECT_FALSE(target.ActiveSelf());
    MenuState::OpenApp(&appA);
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(AppReactionsTest, ToggleActiveHidesAtOnceWhenEnabledDuringItsAppAndAnyCloseShowsIt) {
    // The app is opened before the reaction exists, so the reaction has to read the current state
    // when it is enabled and cannot rely on a notification.
    MenuState::OpenApp(&appA);
    Add<ToggleActiveOnAppOpen>("Reaction", [&](ToggleActiveOnAppOpen& r) {
        r.target = &target;
        // The open app is second in the list, so a check of the first entry alone would fail.
        r.appDeactivateTarget = {Ref<MiniApp>(appB), Ref<MiniApp>(appA)};
    });
    EXPECT_FALSE(target.ActiveSelf());

    MenuState::CloseApp();
    EXPECT_TRUE(target.ActiveSelf());
    MenuState::OpenApp(&appB);
    EXPECT_FALSE(target.ActiveSelf());
}

TEST_F(AppReactionsTest, ToggleActiveLeavesTheTargetForAnAppNotInItsList) {
    Add<ToggleActiveOnAppOpen>("Reaction", [&](ToggleActiveOnAppOpen& r) {
        r.target = &target;
        r.appDeactivateTarget = {Ref<MiniApp>(appA)};
    });
    MenuState::OpenApp(&appB);
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(AppReactionsTest, ADisabledReactionMissesTransitions) {
    ActivateOnAppOpen& reaction = Add<ActivateOnAppOpen>("Reaction", [&](ActivateOnAppOpen& r) {
        r.app = &appA;
        r.targetToActivate = &target;
    });
    target.SetActive(false);
    // The app opens while the reaction is inactive. Enabling it again does not make up for the
    // missed opening, unlike ToggleActiveOnAppOpen, which looks at the open app when it is
    // enabled.
    reaction.Object().SetActive(false);
    MenuState::OpenApp(&appA);
    reaction.Object().SetActive(true);
    EXPECT_FALSE(target.ActiveSelf());
}

}  // namespace
