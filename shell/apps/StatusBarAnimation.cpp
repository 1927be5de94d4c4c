/*
 * Scales its object between the size saved in Awake and zero as MenuState reports apps opening and
 * closing. Both handlers cancel the running tween first, so a quick open and close does not leave
 * two tweens working on the scale.
 */
#include "shell/apps/StatusBarAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/apps/MenuState.h"
#include "shell/input/ZentSettings.h"

void StatusBarAnimation::Awake() {
    // Must be saved before OnEnable can shrink the bar: a zero read here would keep it hidden for
    // good.
    startScale = GetTransform().LocalScale();
}

void StatusBarAnimation::OnEnable() {
    MenuState::OnAppOpened.Add(this, &StatusBarAnimation::AppOpened);
    MenuState::OnAppClosed.Add(this, &StatusBarAnimation::AppClosed);
    // The bar starts hidden while the menu shows.
    if (MenuState::State() == MenuState::Menu::MenuOpen) AppClosed(nullptr);
}

void StatusBarAnimation::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &StatusBarAnimation::AppOpened);
    MenuState::OnAppClosed.Remove(this, &StatusBarAnimation::AppClosed);
}

void StatusBarAnimation::AppOpened(MiniApp*) {
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), startScale, ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}

void StatusBarAnimation::AppClosed(MiniApp*) {
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), Vector3::zero(), ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}
