#include "apps/demo/WindowUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/demo/DemoWorld.h"
#include "apps/demo/LauncherSession.h"
#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/SceneRenderer.h"
#include "shell/apps/MenuState.h"
#include "shell/input/Clickable.h"
#include "shell/input/RaycastManager.h"

namespace {

constexpr float kAspect = 16.0f / 9.0f;
// Longer than the selector ignores the ray after the input method changed.
constexpr float kSettle = 1.5f;

// The person at the window over the launcher, with the headset's view from the camera each case puts
// where it likes: the pointer on a widget's pixel must hover that widget.
class WindowUserTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(StepUntil([&] { return session.Manager().IsConnected(); }, 5.0f));
        // Unlocked from the window alone: the palm up, the space bar's tap, the palm down.
        ASSERT_EQ(MenuState::State(), MenuState::Menu::MenuLocked);
        Type('u');
        StepFor(0.5f);
        Type(' ');
        ASSERT_TRUE(StepUntil([] { return MenuState::State() == MenuState::Menu::MenuOpen; }, 2.0f));
        Type('d');
        if (GetParam()) {
            // A head of its own, off to the side of the gaze's source and turned a little.
            for (SceneObject* object : engine.Objects())
                if (Camera* camera = object->GetComponent<Camera>()) camera->isMain = false;
            SceneObject& head = engine.CreateObject("Side Head");
            head.GetTransform().SetPosition({0.25f, 0.15f, -0.4f});
            head.GetTransform().SetRotation(Quaternion::Euler(4.0f, -6.0f, 0.0f));
            head.AddComponent<Camera>().isMain = true;
        }
        WindowView::Input centre;
        centre.kind = WindowView::Input::Kind::PointerMoved;
        centre.at = {0.5f, 0.5f};
        inputs.push_back(centre);
        StepFor(kSettle);
    }

    // Where the widget's centre is in the main camera's view, as fractions from the top left.
    static Vector2 PointOf(const char* widget) {
        const Transform& eye = Camera::Main()->GetTransform();
        const Vector3 local = Quaternion::Inverse(eye.Rotation()) *
                              (SceneObject::Find(widget)->GetTransform().Position() - eye.Position());
        const float t = std::tan(SceneRenderer::kVerticalFovDegrees * 0.5f * Mathf::Deg2Rad);
        return {0.5f + 0.5f * local.x / (local.z * t * kAspect), 0.5f - 0.5f * local.y / (local.z * t)};
    }

    void Type(char key) {
        WindowView::Input input;
        input.key = key;
        inputs.push_back(input);
    }
    // Taken before the next frame, as the demo does with the window's input.
    void Take(WindowView::Input::Kind kind, const char* widget) {
        WindowView::Input input;
        input.kind = kind;
        input.at = PointOf(widget);
        inputs.push_back(input);
    }
    void Frame() {
        person.Take(inputs, kAspect);
        inputs.clear();
        session.Step();
    }

    void StepFor(float seconds) {
        const float end = Time::time() + seconds;
        while (Time::time() < end) Frame();
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const float end = Time::time() + seconds;
        while (Time::time() < end) {
            Frame();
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
    LauncherSession session{engine, world.Watch(), *wrist, "Kavu Watch", UserScript::BuiltInTour()};
    WindowUser person{session.Scene(), session.User()};
    std::vector<WindowView::Input> inputs;
};

TEST_P(WindowUserTest, ThePointerHoversWhatItIsOverAndAClickOpensIt) {
    ASSERT_EQ(RaycastManager::Provider(), session.Scene().gazeRay.Get());
    ASSERT_TRUE(session.User().TakenOver());
    Take(WindowView::Input::Kind::PointerMoved, LauncherScene::kSettingsIcon);
    StepFor(0.5f);
    EXPECT_EQ(Hovered(), LauncherScene::kSettingsIcon);

    Take(WindowView::Input::Kind::PointerMoved, LauncherScene::kBubblesIcon);
    StepFor(0.5f);
    EXPECT_EQ(Hovered(), LauncherScene::kBubblesIcon);

    Take(WindowView::Input::Kind::Click, LauncherScene::kDialerIcon);
    EXPECT_TRUE(StepUntil([] { return MenuState::State() == MenuState::Menu::AppOpen; }, 1.0f));
    EXPECT_EQ(MenuState::OpenedApp(), session.Scene().dialer.Get());
}

INSTANTIATE_TEST_SUITE_P(Cameras, WindowUserTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OwnHead" : "SessionCamera"; });

}  // namespace
