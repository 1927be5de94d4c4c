/*
 * Moves a material value towards the shared inVR flag, one step per frame. MenuState's events set
 * or clear the flag, and SetVRActive can set it without an app. Update does the fading, so each
 * instance keeps its own progress.
 */
#include "shell/apps/ToggleVRMode.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/input/ZentSettings.h"

void ToggleVRMode::Awake() {
    mat = GetComponent<Renderer>();
}

void ToggleVRMode::OnEnable() {
    MenuState::OnAppOpened.Add(this, &ToggleVRMode::EnableVRMode);
    MenuState::OnAppClosed.Add(this, &ToggleVRMode::DisableVRMode);
}

void ToggleVRMode::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &ToggleVRMode::EnableVRMode);
    MenuState::OnAppClosed.Remove(this, &ToggleVRMode::DisableVRMode);
}

void ToggleVRMode::EnableVRMode(MiniApp* app) {
    if (ZentSettings::AllowVR() && app && app->EnableVR()) inVR = true;
}

void ToggleVRMode::DisableVRMode(MiniApp*) {
    inVR = false;
}

// The value is not clamped: the last step of a fade may pass 1 or 0 a little, and stays there.
void ToggleVRMode::Update() {
    const float dt = Time::deltaTime();
    // Withdrawing the setting ends VR mode here, even while the app stays open.
    if (inVR && !ZentSettings::AllowVR()) inVR = false;
    if (inVR) {
        if (vrTransitionValue < 1.0f) {
            // With transitionDuration 10 and AnimationDuration 0.1 a full fade takes 1 second, so
            // a frame of 0.02 s adds 0.02.
            vrTransitionValue +=
                dt / (transitionDuration * std::max(ZentSettings::AnimationDuration(), kEnterFloor));
            WriteFade();
        }
        return;
    }
    if (vrTransitionValue > 0.0f) {
        // With AnimationDuration 0 the floor gives 10 x 0.01 = 0.1 seconds and keeps the divisor
        // above zero.
        vrTransitionValue -=
            dt / (transitionDuration * std::max(ZentSettings::AnimationDuration(), kLeaveFloor));
        WriteFade();
    }
}

void ToggleVRMode::WriteFade() {
    if (mat) mat->GetMaterial().SetFloat("_FadeValue", vrTransitionValue);
}
