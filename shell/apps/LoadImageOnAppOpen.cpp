/*
 * Remembers the window's scale at creation, then on MenuState's app events swaps the sprite and
 * tweens the scale between zero and that size.
 */
#include "shell/apps/LoadImageOnAppOpen.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "shell/input/ZentSettings.h"

void LoadImageOnAppOpen::Awake() {
    // Must be read before the first opening sets the scale to zero, as every later opening grows
    // to this size.
    _startingScale = GetTransform().LocalScale();
    if (spriteRenderer) spriteRenderer->SetSprite(nullptr);
}

void LoadImageOnAppOpen::OnEnable() {
    MenuState::OnAppOpened.Add(this, &LoadImageOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Add(this, &LoadImageOnAppOpen::AppClosed);
}

void LoadImageOnAppOpen::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &LoadImageOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Remove(this, &LoadImageOnAppOpen::AppClosed);
}

void LoadImageOnAppOpen::AppOpened(MiniApp* app) {
    if (spriteRenderer) spriteRenderer->SetSprite(app ? app->AppImage() : nullptr);
    // Each opening starts from nothing, even when it cuts a closing shrink short.
    GetTransform().SetLocalScale(Vector3::zero());
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), _startingScale, ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}

void LoadImageOnAppOpen::AppClosed(MiniApp*) {
    // The sprite is left set, so the picture stays visible while it shrinks.
    Tween::Cancel(Object());
    Tween::ScaleLocal(Object(), Vector3::zero(), ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}
