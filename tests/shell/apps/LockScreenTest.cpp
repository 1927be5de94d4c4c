/*
 * Checks how palm-up taps step the menu between app, open menu and locked menu, and how the prompt
 * reports the next step. The constructor wires the lock and its status UI to the face direction
 * from the base fixture; TurnPalm flips the palm and TapManager::ForceTap delivers a tap. The
 * later tests add a ray, a selector and a clickable target to show how the same tap is shared
 * between the menu and the hovered widget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Text.h"
#include "shell/apps/LockStatusUI.h"
#include "shell/apps/LockUnlockOnPalmUpTap.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/input/Clickable.h"
#include "shell/input/RayProvider.h"
#include "shell/input/RaySelector.h"
#include "shell/input/SetStartingRayProvider.h"
#include "shell/input/TapManager.h"
#include "tests/shell/apps/PalmUpFixture.h"

namespace {

using Menu = MenuState::Menu;

class LockScreenTest : public PalmUpFixture {
protected:
    SceneObject& prompt = engine.CreateObject("Prompt");
    Text& text = prompt.AddComponent<Text>();
    MiniApp& app = engine.CreateObject("App").AddComponent<MiniApp>();

    LockScreenTest() {
        // The lock and the UI share one object, while the prompt they control is a separate one,
        // so hiding the prompt does not disable the component that must show it again.
        LockUnlockOnPalmUpTap& lock = Add<LockUnlockOnPalmUpTap>(
            "Lock", [&](LockUnlockOnPalmUpTap& l) { l.watchFaceDirection = face; });
        AddTo<LockStatusUI>(lock.Object(), [&](LockStatusUI& ui) {
            ui.showHideUI = &prompt;
            ui.unlockText = &text;
            ui.watchFaceDirection = face;
        });
    }

    // SetPalmUp just moves a threshold; the step is needed for the face direction to notice the
    // flip.
    void TurnPalm(bool up) {
        SetPalmUp(up);
        engine.Step();
    }
};

TEST_F(LockScreenTest, EachPalmUpTapMovesOneStepAndThePromptFollowsInTheSameFrame) {
    // Starting inside an app lets the first tap show the return to the menu.
    MenuState::OpenApp(&app);
    TurnPalm(true);
    ASSERT_TRUE(prompt.ActiveSelf());
    EXPECT_EQ(text.Content(), "Return to menu");

    struct Step {
        Menu after;
        const char* prompt;
    };
    // The taps go AppOpen to MenuOpen, then MenuLocked, then MenuOpen again; the text names what
    // the next tap would do.
    for (const Step& step : {Step{Menu::MenuOpen, "Tap to lock"}, Step{Menu::MenuLocked, "Tap to unlock"},
                             Step{Menu::MenuOpen, "Tap to lock"}}) {
        // No frame is stepped before the checks, so state and text must both change within the tap
        // itself.
        TapManager::ForceTap();
        EXPECT_EQ(MenuState::State(), step.after);
        EXPECT_EQ(text.Content(), step.prompt);
    }
    // The first tap closed the app, and unlocking does not bring it back.
    EXPECT_EQ(MenuState::OpenedApp(), nullptr);
}

TEST_F(LockScreenTest, PalmDownHidesThePromptAndTapsChangeNothing) {
    TurnPalm(true);
    ASSERT_TRUE(prompt.ActiveSelf());
    TurnPalm(false);
    EXPECT_FALSE(prompt.ActiveSelf());

    int taps = 0;
    TapManager::OnTap.Add([&taps] { ++taps; });
    // A marker text reveals a rewrite of the prompt, even one that would repeat the previous
    // wording.
    text.SetContent("unchanged");
    TapManager::ForceTap();
    EXPECT_EQ(taps, 1);  // the tap still reaches the other listeners
    // With the palm up, this tap would have locked the open menu.
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
    EXPECT_EQ(text.Content(), "unchanged");
    EXPECT_FALSE(prompt.ActiveSelf());
}

TEST_F(LockScreenTest, TurningThePalmUpShowsThePromptWithoutATap) {
    // Locking happens before the palm turns, so the text has to come from the current state rather
    // than from a menu event seen while the prompt was visible.
    MenuState::LockMenu();
    TurnPalm(true);
    EXPECT_TRUE(prompt.ActiveSelf());
    EXPECT_EQ(text.Content(), "Tap to unlock");
}

TEST_F(LockScreenTest, TheStatusUIIsRightAsSoonAsItIsEnabled) {
    // The palm is already up when the second UI appears, and no step follows, so it cannot wait
    // for a flip, a tap or a frame.
    TurnPalm(true);
    SceneObject& other = engine.CreateObject("Other prompt");
    Text& otherText = other.AddComponent<Text>();
    other.SetActive(false);
    Add<LockStatusUI>("Other", [&](LockStatusUI& ui) {
        ui.showHideUI = &other;
        ui.unlockText = &otherText;
        ui.watchFaceDirection = face;
    });
    EXPECT_TRUE(other.ActiveSelf());
    EXPECT_EQ(otherText.Content(), "Tap to lock");
}

TEST_F(LockScreenTest, APalmUpTapOnAHoveredWidgetClicksItAndMovesTheMenuInTheOrderOfAdding) {
    RayProvider& ray = Add<RayProvider>("Ray");
    // The selector gets its ray through this component, which names the provider to start with.
    Add<SetStartingRayProvider>("Start", [&](SetStartingRayProvider& s) { s.rayProvider = &ray; });
    Add<RaySelector>("Selector");
    Clickable& widget = Add<Clickable>("Widget", [](Clickable& w) {
        w.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        w.Object().AddComponent<BoxCollider>();
    });
    std::vector<std::string> order;
    widget.OnClick.Add([&order] { order.push_back("click"); });
    MenuState::OnMenuLocked.Add([&order] { order.push_back("locked"); });
    // The step inside TurnPalm also lets the selector find the widget, 5 units ahead on the ray;
    // the assertion guards that precondition.
    TurnPalm(true);
    ASSERT_TRUE(widget.IsHovering());

    TapManager::ForceTap();
    // The lock's tap handler was added before the ray selector's.
    EXPECT_EQ(order, (std::vector<std::string>{"locked", "click"}));
}

// The launcher's choice: with the palm up a tap means the palm-up gesture alone, wherever the ray rests.
TEST_F(LockScreenTest, ASelectorThatKnowsThePalmUpGestureClicksNothingWhileThePalmIsUp) {
    MenuState::OpenApp(&app);
    RayProvider& ray = Add<RayProvider>("Gaze");
    Add<SetStartingRayProvider>("Start", [&](SetStartingRayProvider& s) { s.rayProvider = &ray; });
    // Setting palmUpGesture is what separates this selector from the one in the previous test,
    // where a palm-up tap did click.
    Add<RaySelector>("Selector", [&](RaySelector& s) { s.palmUpGesture = face; });
    Clickable& key = Add<Clickable>("Key 5", [](Clickable& w) {
        w.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        w.Object().AddComponent<BoxCollider>();
    });
    int clicks = 0;
    key.OnClick.Add([&clicks] { ++clicks; });
    TurnPalm(true);
    // Hovering continues with the palm up; the click alone is held back.
    ASSERT_TRUE(key.IsHovering());

    TapManager::ForceTap();
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen) << "back to the menu";
    EXPECT_EQ(clicks, 0) << "and no digit typed";

    TurnPalm(false);
    // TurnPalm ran the frame in which the flip is noticed; this one has the palm down from its
    // start.
    engine.Step();
    TapManager::ForceTap();
    EXPECT_EQ(clicks, 1) << "palm down, the tap clicks again";
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
}

}  // namespace
