#include "engine/android/AndroidPermissions.h"
#include "engine/render/gl/SpriteFile.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/ScaleOnHover.h"
#include "shell/apps/ToggleVRMode.h"
#include "shell/input/Clickable.h"
#include "shell/input/ZentSettings.h"
#include "shell/scene/LauncherScene.h"
#include "tests/engine/render/gl/RenderFixture.h"

namespace {

// The launcher with its pictures and the menu open, seen from the head. No watch: the objects that
// need one stay shown, as the watch's presence is not what this looks at.
class LauncherPictureTest : public RenderFixture {
protected:
    LauncherPictureTest() {
        AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                      AndroidPermissions::Answer::Denied);
        scene = BuildLauncherScene(engine, manager,
                                   SpriteFile::Folder(KAVU_DATA_DIR, LauncherScene::kPixelsPerUnit));
        engine.Find("Connection Enforcer")->SetActive(false);
        for (int frame = 0; frame < 5; ++frame) engine.Step();
    }

    // The summed brightness of the square an icon and its rim take.
    int IconBrightness(const Image& image, const char* icon) const {
        const Vector3 centre = engine.Find(icon)->GetTransform().Position();
        const auto [left, top] = ScreenPoint(centre + Vector3{-0.15f, 0.15f, 0.0f});
        const auto [right, bottom] = ScreenPoint(centre + Vector3{0.15f, -0.15f, 0.0f});
        int sum = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) sum += Brightness(image.At(x, y));
        return sum;
    }

    WatchManager& manager = engine.CreateObject("Watch Manager").AddComponent<WatchManager>();
    LauncherScene scene;
};

TEST_F(LauncherPictureTest, TheHoveredIconGlowsAndGoesBackWhenTheHoverEnds) {
    ASSERT_EQ(MenuState::State(), MenuState::Menu::MenuOpen);
    // Only the glow changes what the icon shows: it does not grow meanwhile.
    engine.Find("Dialer Icon Face")->GetComponent<ScaleOnHover>()->SetEnabled(false);
    auto& dialer = *engine.Find(LauncherScene::kDialerIcon)->GetComponent<Clickable>();
    const Image& before = view.Capture();
    const int dialerBefore = IconBrightness(before, LauncherScene::kDialerIcon);
    const int bubblesBefore = IconBrightness(before, LauncherScene::kBubblesIcon);

    dialer.Hover();
    const Image& hovered = view.Capture();
    EXPECT_GT(IconBrightness(hovered, LauncherScene::kDialerIcon), dialerBefore * 1.05);
    // Each icon glows with its own material.
    EXPECT_EQ(IconBrightness(hovered, LauncherScene::kBubblesIcon), bubblesBefore);

    dialer.UnHover();
    EXPECT_EQ(IconBrightness(view.Capture(), LauncherScene::kDialerIcon), dialerBefore);
}

// Outside VR mode the room shows around the menu (its brown floor at the bottom of the view), in VR mode
// the virtual world (a dark ground); the icons stand in front of either, as bright.
TEST_F(LauncherPictureTest, TheMenuShowsInFrontOfTheRoomOutsideVRAndOfTheVirtualWorldInIt) {
    const auto floor = [](const Image& image) { return image.At(kWidth / 5, kHeight - 3); };
    const Image& room = view.Capture();
    const Image::Pixel roomFloor = floor(room);
    const int icon = IconBrightness(room, LauncherScene::kSettingsIcon);
    EXPECT_GT(roomFloor.r, roomFloor.b + 20);

    ZentSettings::SetAllowVR(true);
    ToggleVRMode::SetVRActive();
    // A full fade takes the fade's duration factor times the floor of the animation time: a second.
    ASSERT_TRUE(engine.RunUntil([&] { return scene.vrFade->vrTransitionValue >= 1.0f; }, 3.0f));
    const Image& world = view.Capture();
    const Image::Pixel worldFloor = floor(world);
    EXPECT_GE(worldFloor.b, worldFloor.r);
    EXPECT_LT(Brightness(worldFloor), Brightness(roomFloor));
    EXPECT_NEAR(IconBrightness(world, LauncherScene::kSettingsIcon), icon, icon * 0.01);
}

}  // namespace
