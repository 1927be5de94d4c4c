/*
 * Checks the animations that run when an app opens or closes: icons shrink and grow, while the
 * app's window scales, shows a picture or moves. The tests drive them through the shared MenuState
 * and let virtual time pass between checks. Effects that must happen at once are checked straight
 * after the call, before another frame runs. Durations are measured by waiting for the final
 * value, with a few frames of tolerance.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/apps/IconOpenCloseAnimations.h"
#include "shell/apps/LoadImageOnAppOpen.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/apps/MoveAppOnOpen.h"
#include "shell/apps/ScaleOnAppOpen.h"
#include "shell/input/ZentSettings.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

// Three icons under one parent, each with its app and its show and hide animation.
class AppAnimationsTest : public ShellSceneFixture {
protected:
    SceneObject& iconRow = engine.CreateObject("Icons");
    std::array<MiniApp*, 3> apps{};
    std::array<Transform*, 3> icons{};

    AppAnimationsTest() {
        const std::array<const char*, 3> names{"Dialer", "Bubbles", "Settings"};
        for (std::size_t i = 0; i < apps.size(); ++i) {
            MiniApp& app = AddChild<MiniApp>(iconRow, names[i], [](MiniApp&) {});
            // The icons stand at x = 0, 1 and 2, so each has its own resting place to return to.
            app.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            // The object is inactive while the component is added, so that miniApp is set by the
            // time the animation becomes active.
            app.Object().SetActive(false);
            app.Object().AddComponent<IconOpenCloseAnimations>().miniApp = &app;
            app.Object().SetActive(true);
            apps[i] = &app;
            icons[i] = &app.GetTransform();
        }
    }

    // An icon counts as grown from the first frame its scale leaves zero, which marks the start of
    // its animation and not the end.
    static bool Grown(const Transform* t) { return t->LocalScale().x > 0.0f; }
};

TEST_F(AppAnimationsTest, IconsHideOnOpenAndGrowBackInSiblingOrderAfterTheClose) {
    MenuState::OpenApp(apps[1]);
    engine.RunFor(0.2f);
    for (const Transform* icon : icons) EXPECT_EQ(icon->LocalScale(), Vector3::zero());

    // The closing app's icon wandered off meanwhile; the close puts it back at once.
    icons[1]->SetLocalPosition({5.0f, 5.0f, 5.0f});
    icons[1]->SetLocalScale(Vector3::one());
    MenuState::CloseApp();
    // No frame has run since CloseApp, so the position and the zero scale must be set inside the
    // call itself.
    EXPECT_EQ(icons[1]->LocalPosition(), (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(icons[1]->LocalScale(), Vector3::zero());

    // Each icon starts 0.02 s after the sibling before it.
    const float delays[] = {0.0f, 0.02f, 0.04f};
    const float start = Time::time();
    // A value of -1 means that the icon has not been seen growing yet, so only its first such
    // frame is recorded.
    std::array<float, 3> grownAfter{-1.0f, -1.0f, -1.0f};
    engine.RunUntil(
        [&] {
            // The times are recorded before the result is returned, so the last icon's own time is
            // stored in the same call that ends the wait.
            for (std::size_t i = 0; i < icons.size(); ++i)
                if (grownAfter[i] < 0.0f && Grown(icons[i])) grownAfter[i] = Time::time() - start;
            return Grown(icons[2]);
        },
        1.0f);
    for (std::size_t i = 0; i < icons.size(); ++i)
        EXPECT_NEAR(grownAfter[i], delays[i], 2.5f * kFrameSeconds) << i;

    engine.RunFor(0.2f);
    for (const Transform* icon : icons) EXPECT_EQ(icon->LocalScale(), Vector3::one());
}

TEST_F(AppAnimationsTest, LockingHidesEveryIcon) {
    MenuState::LockMenu();
    EXPECT_GT(SecondsUntil([&] { return icons[2]->LocalScale() == Vector3::zero(); }), 0.0f);
    for (const Transform* icon : icons) EXPECT_EQ(icon->LocalScale(), Vector3::zero());
}

TEST_F(AppAnimationsTest, TheAppWindowScalesUpOverTheAnimationDuration) {
    // Set before the window is created, so that the window has this duration from its start.
    ZentSettings::SetAnimationDuration(0.5f);
    ScaleOnAppOpen& window = Add<ScaleOnAppOpen>("Window", [](ScaleOnAppOpen& w) {
        // The scale of 2 set here is the size the window must grow back to, although it is put to
        // zero at the start.
        w.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        w.doScaleToZeroOnStart = true;
    });
    EXPECT_EQ(window.GetTransform().LocalScale(), Vector3::zero());

    MenuState::OpenApp(apps[0]);
    engine.RunFor(0.25f);
    // Half of the full scale of 2 is 1.
    EXPECT_NEAR(window.GetTransform().LocalScale().x, 1.0f, 0.05f);  // sine in-out is half-way at half time
    const float rest = SecondsUntil([&] {
        return window.GetTransform().LocalScale() == Vector3{2.0f, 2.0f, 2.0f};
    });
    // The 0.25 s already run and the remaining wait add up to the whole duration.
    EXPECT_NEAR(0.25f + rest, 0.5f, 2.0f * kFrameSeconds);

    MenuState::CloseApp();
    EXPECT_NEAR(SecondsUntil([&] { return window.GetTransform().LocalScale() == Vector3::zero(); }), 0.5f,
                2.0f * kFrameSeconds);
}

TEST_F(AppAnimationsTest, TheWindowPictureShowsTheOpenedAppsImageAndGrowsIn) {
    auto image = std::make_shared<const Sprite>(Sprite{"dialer", 64, 64});
    apps[0]->SetAppImage(image);
    SpriteRenderer& renderer = Add<SpriteRenderer>("Picture");
    // Stands for a picture left in the scene; activating the component must clear it before any
    // app opens.
    renderer.SetSprite(std::make_shared<const Sprite>(Sprite{"editor placeholder", 1, 1}));
    renderer.Object().SetActive(false);
    LoadImageOnAppOpen& picture = renderer.Object().AddComponent<LoadImageOnAppOpen>();
    picture.spriteRenderer = &renderer;
    renderer.Object().SetActive(true);
    EXPECT_EQ(renderer.GetSprite(), nullptr);

    MenuState::OpenApp(apps[0]);
    EXPECT_EQ(renderer.GetSprite(), image);
    EXPECT_EQ(picture.GetTransform().LocalScale(), Vector3::zero());
    EXPECT_NEAR(SecondsUntil([&] { return picture.GetTransform().LocalScale() == Vector3::one(); }), 0.1f,
                2.0f * kFrameSeconds);

    MenuState::CloseApp();
    EXPECT_NEAR(SecondsUntil([&] { return picture.GetTransform().LocalScale() == Vector3::zero(); }), 0.1f,
                2.0f * kFrameSeconds);
    EXPECT_EQ(renderer.GetSprite(), image);  // kept until the next app opens
}

TEST_F(AppAnimationsTest, TheWindowMovesToItsMarkerAndSnapsBackOnClose) {
    // The window travels from y = -1 to y = 1, a distance of 2. Sine in covers 1 - cos(45 degrees)
    // = 0.29 of it at half time, which puts the window near y = -0.41, below the limit of -0.33.
    SceneObject& marker = engine.CreateObject("Marker");
    marker.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    MoveAppOnOpen& window = Add<MoveAppOnOpen>("Window", [&](MoveAppOnOpen& w) {
        w.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
        w.targetPosition = &marker;
    });

    MenuState::OpenApp(apps[0]);
    engine.RunFor(0.05f);
    // Sine in starts slowly: at half time the window has gone less than a third of the way.
    EXPECT_LT(window.GetTransform().LocalPosition().y, -1.0f + 2.0f / 3.0f);
    EXPECT_GT(window.GetTransform().LocalPosition().y, -1.0f);
    // The close comes in the middle of the move and no frame follows it, so the window must jump
    // back and drop the rest of the animation.
    MenuState::CloseApp();
    EXPECT_EQ(window.GetTransform().LocalPosition(), (Vector3{0.0f, -1.0f, 0.0f}));
}

}  // namespace
