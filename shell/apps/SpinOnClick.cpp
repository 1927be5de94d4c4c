/*
 * Restarts one tween from a saved rotation on each click, so an interrupted spin leaves no offset
 * behind.
 */
#include "shell/apps/SpinOnClick.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/input/Clickable.h"

void SpinOnClick::Awake() {
    startRot = GetTransform().Rotation();
}

void SpinOnClick::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &SpinOnClick::Spin);
    Spin();
}

void SpinOnClick::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &SpinOnClick::Spin);
}

void SpinOnClick::Spin() {
    // The running spin must end before the rotation is reset, or it would go on turning the
    // object.
    Tween::Cancel(Object());
    GetTransform().SetRotation(startRot);
    Tween::RotateLocal(Object(), spinSpeed, spinDurationSeconds).SetEase(Ease::Punch);
}
