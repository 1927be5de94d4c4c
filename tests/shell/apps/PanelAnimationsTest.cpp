/*
 * Times the scale animations of the backplate and the status bar as apps open and close through
 * MenuState. The two run opposite ways: an open app folds the backplate away and shows the bar.
 * AddPanel creates either one at a given scale, and the tests measure in frame time when that
 * scale or zero is reached.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "shell/apps/BackplateAnimation.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/apps/StatusBarAnimation.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class PanelAnimationsTest : public ShellSceneFixture {
protected:
    MiniApp& app = Add<MiniApp>("App");

    template <class T>
    Transform& AddPanel(Vector3 scale) {
        // The scale is set before the component starts, because that is the size it later has to
        // grow back to.
        return Add<T>("Panel", [&](T& panel) { panel.GetTransform().SetLocalScale(scale); }).GetTransform();
    }
};

TEST_F(PanelAnimationsTest, TheBackplateFoldsAwayBetweenATenthAndAHundredFiftiethOfASecondAfterTheOpen) {
    const Vector3 scale{2.0f, 1.0f, 0.1f};
    Transform& backplate = AddPanel<BackplateAnimation>(scale);
    MenuState::OpenApp(&app);
    // One frame short of the 0.1 s delay, so nothing may have moved yet.
    engine.RunFor(0.099f);
    EXPECT_EQ(backplate.LocalScale(), scale);
    // Delay 0.1 plus fold 0.05 gives 0.15 s from the open. A timeout adds -1 and fails the next
    // check.
    const float gone = 0.099f + SecondsUntil([&] { return backplate.LocalScale() == Vector3::zero(); });
    EXPECT_GT(gone, 0.10f);
    EXPECT_NEAR(gone, 0.15f, 2.0f * kFrameSeconds);

    MenuState::CloseApp();
    // Growing back has no delay, hence 0.05 s.
    EXPECT_NEAR(SecondsUntil([&] { return backplate.LocalScale() == scale; }), 0.05f, 2.0f * kFrameSeconds);
}

TEST_F(PanelAnimationsTest, AnOpenRightAfterACloseCancelsTheBackplatesGrowth) {
    Transform& backplate = AddPanel<BackplateAnimation>(Vector3::one());
    MenuState::OpenApp(&app);
    engine.RunFor(0.2f);
    MenuState::CloseApp();
    // Stops inside the 0.05 s growth, leaving a scale between zero and full.
    engine.RunFor(0.02f);
    MenuState::OpenApp(&app);
    const Vector3 partway = backplate.LocalScale();
    engine.RunFor(0.09f);
    EXPECT_EQ(backplate.LocalScale(), partway);  // the growth stopped; the fold waits out its delay
    // Now 0.19 s after the second open, past the 0.15 s the delay and fold take.
    engine.RunFor(0.1f);
    EXPECT_EQ(backplate.LocalScale(), Vector3::zero());
}

TEST_F(PanelAnimationsTest, TheStatusBarHidesWhenEnabledInTheMenuAndShowsWhileAnAppIsOpen) {
    const Vector3 scale{1.0f, 0.2f, 1.0f};
    Transform& bar = AddPanel<StatusBarAnimation>(scale);
    // No menu event has been raised; the bar hides on its own because no app is open.
    EXPECT_NEAR(SecondsUntil([&] { return bar.LocalScale() == Vector3::zero(); }), 0.1f,
                2.0f * kFrameSeconds);
    MenuState::OpenApp(&app);
    EXPECT_NEAR(SecondsUntil([&] { return bar.LocalScale() == scale; }), 0.1f, 2.0f * kFrameSeconds);
    MenuState::CloseApp();
    EXPECT_NEAR(SecondsUntil([&] { return bar.LocalScale() == Vector3::zero(); }), 0.1f,
                2.0f * kFrameSeconds);
}

TEST_F(PanelAnimationsTest, TheStatusBarStaysWhenEnabledWhileAnAppIsOpen) {
    // Opened before the bar exists, so the bar must read the state instead of waiting for the
    // event.
    MenuState::OpenApp(&app);
    Transform& bar = AddPanel<StatusBarAnimation>(Vector3::one());
    engine.RunFor(0.2f);
    EXPECT_EQ(bar.LocalScale(), Vector3::one());
}

}  // namespace
