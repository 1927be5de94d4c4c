#include "apps/demo/WindowUser.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/window/ViewRay.h"
#include "shell/input/RaycastManager.h"

namespace {

// Where the pointer aims when nothing lies under it: as far as the menu.
constexpr float kEmptyDistance = 2.0f;

}  // namespace

WindowUser::WindowUser(const LauncherScene& scene, ScriptedUser& user) : _scene(scene), _user(user) {}

void WindowUser::Take(const std::vector<WindowView::Input>& inputs, float aspect) {
    if (!_tapDue.empty()) _user.PerformNow(UserScript::Action::Kind::Key, std::exchange(_tapDue, {}));
    for (const WindowView::Input& input : inputs) TakeOne(input, aspect);
}

void WindowUser::TakeOne(const WindowView::Input& input, float aspect) {
    TakeOver();
    switch (input.kind) {
        case WindowView::Input::Kind::PointerMoved:
            AimAt(input.at, aspect);
            break;
        case WindowView::Input::Kind::Click:
            AimAt(input.at, aspect);
            _tapDue = "mouse click (the tap key)";
            break;
        case WindowView::Input::Kind::Key:
            if (input.key == ' ')
                _tapDue = "space bar (the tap key)";
            else
                _user.TakeKey(input.key);
            break;
    }
}

void WindowUser::TakeOver() {
    if (_tookOver) return;
    _tookOver = true;
    _user.TakeOver();
    // Only once: after that the person may give the ray back to the watch with the launcher's buttons.
    if (_scene.gazeRay) RaycastManager::SetProvider(_scene.gazeRay.Get());
}

void WindowUser::AimAt(Vector2 point, float aspect) {
    const Camera* camera = Camera::Main();
    if (!camera || !_scene.gazeTarget) return;
    // The gaze source need not sit where the camera does: it aims at what the pointer shows.
    const Transform& eye = camera->GetTransform();
    const Ray view =
        ViewRay::Through(eye.Position(), eye.Rotation(), SceneRenderer::kVerticalFovDegrees, aspect, point);
    const int layers = _scene.raySelector ? _scene.raySelector->layerMask : LayerMask::DefaultRaycastLayers;
    const auto hit = Physics::Raycast(view.Origin(), view.Direction(), Mathf::Infinity, layers);
    const Vector3 target = hit ? hit->point : view.GetPoint(kEmptyDistance);
    _user.StopAiming();
    Transform& head = *_scene.gazeTarget;
    head.SetRotation(Quaternion::LookRotation(target - head.Position()));
}
