/*
 * Listens to the menu's events while enabled and turns them into scale tweens on its own object.
 * Opening the menu grows the icon; locking it or opening an app shrinks it. When the icon's own
 * app closes, its scale and place are reset at once, before MenuState raises the opened event that
 * calls Show.
 */
#include "shell/apps/IconOpenCloseAnimations.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/input/ZentSettings.h"

void IconOpenCloseAnimations::Awake() {
    startingPosition = GetTransform().LocalPosition();
}

void IconOpenCloseAnimations::OnEnable() {
    MenuState::OnMenuOpened.Add(this, &IconOpenCloseAnimations::Show);
    MenuState::OnMenuLocked.Add(this, &IconOpenCloseAnimations::Hide);
    MenuState::OnAppOpened.Add(this, &IconOpenCloseAnimations::AppOpened);
    MenuState::OnAppClosed.Add(this, &IconOpenCloseAnimations::AppClosed);
}

void IconOpenCloseAnimations::OnDisable() {
    MenuState::OnMenuOpened.Remove(this, &IconOpenCloseAnimations::Show);
    MenuState::OnMenuLocked.Remove(this, &IconOpenCloseAnimations::Hide);
    MenuState::OnAppOpened.Remove(this, &IconOpenCloseAnimations::AppOpened);
    MenuState::OnAppClosed.Remove(this, &IconOpenCloseAnimations::AppClosed);
}

void IconOpenCloseAnimations::Show() {
    // An icon with sibling index 5 waits 5 * 0.02 = 0.1 seconds.
    const float delay = static_cast<float>(GetTransform().GetSiblingIndex()) * kDelayPerSibling;
    // Drops a shrink still running, or a grow still waiting out its delay, so that two tweens
    // don't fight over the scale.
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), Vector3::one(), ZentSettings::AnimationDuration())
        .SetEase(Ease::InOutSine)
        .SetDelay(delay);
}

void IconOpenCloseAnimations::Hide() {
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), Vector3::zero(), ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}

void IconOpenCloseAnimations::AppOpened(MiniApp*) {
    // Every listening icon hides, not just that of the opened app.
    Hide();
}

// The menu opening right after every close grows the icon again from here.
void IconOpenCloseAnimations::AppClosed(MiniApp* app) {
    // Only the icon of the closing app is reset; the others grow from whatever scale they have
    // reached.
    if (!(miniApp == app)) return;
    GetTransform().SetLocalScale(Vector3::zero());
    GetTransform().SetLocalPosition(startingPosition);
}
