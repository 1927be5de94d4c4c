/*
 * Stores the local position at creation, tweens away from it when an app opens, and sets it back
 * without a tween on close.
 */
#include "shell/apps/MoveAppOnOpen.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/apps/MenuState.h"
#include "shell/input/ZentSettings.h"

void MoveAppOnOpen::Awake() {
    _startingPosition = GetTransform().LocalPosition();
}

void MoveAppOnOpen::OnEnable() {
    MenuState::OnAppOpened.Add(this, &MoveAppOnOpen::AppOpened);
    MenuState::OnAppClosed.Add(this, &MoveAppOnOpen::AppClosed);
}

void MoveAppOnOpen::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &MoveAppOnOpen::AppOpened);
    MenuState::OnAppClosed.Remove(this, &MoveAppOnOpen::AppClosed);
}

void MoveAppOnOpen::AppOpened(MiniApp*) {
    // With no marker set, the window stays where it is.
    if (!targetPosition) return;
    // The marker is read once, as the app opens, so moving it later doesn't redirect this move.
    // Its local position fits here only because both objects share a parent.
    Tween::MoveLocal(Object(), targetPosition->GetTransform().LocalPosition(),
                     ZentSettings::AnimationDuration())
        .SetEase(Ease::InSine);
}

// A move still running goes on from here: the close does not cancel it.
void MoveAppOnOpen::AppClosed(MiniApp*) {
    GetTransform().SetLocalPosition(_startingPosition);
}
