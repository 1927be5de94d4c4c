#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "shell/apps/ActivateOnAppOpen.h"
#include "shell/apps/CloseCurrentApp.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/apps/ToggleActiveOnAppOpen.h"
#include "shell/input/Clickable.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Menu = MenuState::Menu;

// Two app icons with their widgets, a close button, and objects that the reactions switch.
class AppReactionsTest : public EngineFixture {
protected:
    Clickable& iconA = engine.CreateObject("Icon A").AddComponent<Clickable>();
    Clickable& iconB = engine.CreateObject("Icon B").AddComponent<Clickable>();
    MiniApp& appA = AddApp(iconA);
    MiniApp& appB = AddApp(iconB);
    Clickable& closeButton = AddCloseButton();
    SceneObject& target = engine.CreateObject("Target");

    AppReactionsTest() { engine.Step(); }  // clicks need a frame time after the first tap time

    MiniApp& AddApp(Clickable& icon) {
        icon.Object().SetActive(false);
        MiniApp& app = icon.Object().AddComponent<MiniApp>();
        app.clickable = &icon;
        icon.Object().SetActive(true);
        return app;
    }
    Clickable& AddCloseButton() {
        SceneObject& object = engine.CreateObject("Close");
        object.SetActive(false);
        Clickable& button = object.AddComponent<Clickable>();
        object.AddComponent<CloseCurrentApp>().clickable = &button;
        object.SetActive(true);
        return button;
    }
    template <class T>
    T& AddReaction() {
        SceneObject& object = engine.CreateObject("Reaction");
        object.SetActive(false);
        return object.AddComponent<T>();
    }
};

TEST_F(AppReactionsTest, IconsOpenOnlyFromTheOpenMenuAndTheCloseButtonOnlyClosesAnOpenApp) {
    closeButton.Click();
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);

    iconA.Click();
    EXPECT_EQ(MenuState::OpenedApp(), &appA);
    iconB.Click();
    EXPECT_EQ(MenuState::OpenedApp(), &appA);

    closeButton.Click();
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
    EXPECT_EQ(MenuState::OpenedApp(), nullptr);

    MenuState::LockMenu();
    iconA.Click();
    closeButton.Click();
    EXPECT_EQ(MenuState::State(), Menu::MenuLocked);
}

TEST_F(AppReactionsTest, ActivateOnAppOpenFollowsOnlyItsOwnApp) {
    ActivateOnAppOpen& reaction = AddReaction<ActivateOnAppOpen>();
    reaction.app = &appA;
    reaction.targetToActivate = &target;
    reaction.Object().SetActive(true);
    target.SetActive(false);

    MenuState::OpenApp(&appB);
    EXPECT_FALSE(target.ActiveSelf());
    target.SetActive(true);
    MenuState::CloseApp();
    EXPECT_TRUE(target.ActiveSelf());

    MenuState::OpenApp(&appA);
    target.SetActive(false);
    MenuState::CloseApp();
    EXPECT_FALSE(target.ActiveSelf());
    MenuState::OpenApp(&appA);
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(AppReactionsTest, ToggleActiveHidesAtOnceWhenEnabledDuringItsAppAndAnyCloseShowsIt) {
    MenuState::OpenApp(&appA);
    ToggleActiveOnAppOpen& reaction = AddReaction<ToggleActiveOnAppOpen>();
    reaction.target = &target;
    reaction.appDeactivateTarget = {Ref<MiniApp>(appB), Ref<MiniApp>(appA)};
    reaction.Object().SetActive(true);
    EXPECT_FALSE(target.ActiveSelf());

    MenuState::CloseApp();
    EXPECT_TRUE(target.ActiveSelf());
    MenuState::OpenApp(&appB);
    EXPECT_FALSE(target.ActiveSelf());
}

TEST_F(AppReactionsTest, ToggleActiveLeavesTheTargetForAnAppNotInItsList) {
    ToggleActiveOnAppOpen& reaction = AddReaction<ToggleActiveOnAppOpen>();
    reaction.target = &target;
    reaction.appDeactivateTarget = {Ref<MiniApp>(appA)};
    reaction.Object().SetActive(true);
    MenuState::OpenApp(&appB);
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(AppReactionsTest, ADisabledReactionMissesTransitions) {
    ActivateOnAppOpen& reaction = AddReaction<ActivateOnAppOpen>();
    reaction.app = &appA;
    reaction.targetToActivate = &target;
    reaction.Object().SetActive(true);
    target.SetActive(false);
    reaction.Object().SetActive(false);
    MenuState::OpenApp(&appA);
    reaction.Object().SetActive(true);
    EXPECT_FALSE(target.ActiveSelf());
}

}  // namespace
