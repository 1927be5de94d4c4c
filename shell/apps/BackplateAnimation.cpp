/*
 * Scales the backplate between zero and its original size as MenuState reports apps opening and
 * closing.
 */
#include "shell/apps/BackplateAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/apps/MenuState.h"
#include "shell/input/ZentSettings.h"

void BackplateAnimation::Awake() {
    startScale = GetTransform().LocalScale();
}

void BackplateAnimation::OnEnable() {
    MenuState::OnAppOpened.Add(this, &BackplateAnimation::AppOpened);
    MenuState::OnAppClosed.Add(this, &BackplateAnimation::AppClosed);
}

void BackplateAnimation::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &BackplateAnimation::AppOpened);
    MenuState::OnAppClosed.Remove(this, &BackplateAnimation::AppClosed);
}

void BackplateAnimation::AppOpened(MiniApp*) {
    const float duration = ZentSettings::AnimationDuration();
    // Drops a running tween first, so that two never pull at the scale together.
    Tween::Cancel(Object());
    // With a duration of 0.4 s, it waits 0.4 s, then shrinks for 0.2 s.
    Tween::ScaleLocal(Object(), Vector3::zero(), 0.5f * duration).SetEase(Ease::InOutSine).SetDelay(duration);
}

void BackplateAnimation::AppClosed(MiniApp*) {
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), startScale, 0.5f * ZentSettings::AnimationDuration())
        .SetEase(Ease::InOutSine);
}
