/*
 * Replaces the current tap and ray sources together when its widget is clicked. Setting the ray
 * source also makes an enabled RaySelector ignore hits for its disableSeconds.
 */
#include "shell/input/SetInputMethod.h"

#include "shell/input/Clickable.h"
#include "shell/input/RaycastManager.h"
#include "shell/input/TapManager.h"

void SetInputMethod::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &SetInputMethod::SetNewInputMethod);
}

void SetInputMethod::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &SetInputMethod::SetNewInputMethod);
}

void SetInputMethod::SetNewInputMethod() {
    TapManager::SetProvider(tapProvider.Get());
    RaycastManager::SetProvider(rayProvider.Get());
}
