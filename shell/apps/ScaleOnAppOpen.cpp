/*
 * Remembers the object's scale at creation, then tweens to it or to zero on MenuState's app
 * events.
 */
#include "shell/apps/ScaleOnAppOpen.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/apps/MenuState.h"
#include "shell/input/ZentSettings.h"

void ScaleOnAppOpen::Awake() {
    _startingScale = GetTransform().LocalScale();
    // Must come after the scale is stored; otherwise zero would be remembered and the object would
    // never grow.
    if (doScaleToZeroOnStart) GetTransform().SetLocalScale(Vector3::zero());
}

void ScaleOnAppOpen::OnEnable() {
    MenuState::OnAppOpened.Add(this, &ScaleOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Add(this, &ScaleOnAppOpen::AppClosed);
}

void ScaleOnAppOpen::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &ScaleOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Remove(this, &ScaleOnAppOpen::AppClosed);
}

void ScaleOnAppOpen::AppOpened(MiniApp*) {
    // With doScaleToZeroOnStart off the object starts at this size already, so the first opening
    // shows no growth.
    Tween::ScaleLocal(Object(), _startingScale, ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}

void ScaleOnAppOpen::AppClosed(MiniApp*) {
    Tween::ScaleLocal(Object(), Vector3::zero(), ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}
