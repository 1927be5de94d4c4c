/*
 * Drives hovering and clicking from one physics ray per frame. Update casts first, which may
 * refill the hover timer, and then counts the timer down. Taps arrive separately from TapManager
 * and click whichever widget is still selected. A change of source moves rayEnableTime forward,
 * which blocks new hovers while the old one runs out.
 */
#include "shell/input/RaySelector.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "shell/input/Clickable.h"
#include "shell/input/RaycastManager.h"
#include "shell/input/TapManager.h"
#include "shell/input/WatchFaceDirection.h"

void RaySelector::OnEnable() {
    TapManager::OnTap.Add(this, &RaySelector::PerformClickOnSelectedClickable);
    RaycastManager::OnRaycastProviderUpdated.Add(this, &RaySelector::DisableSelectingForSeconds);
}

void RaySelector::OnDisable() {
    TapManager::OnTap.Remove(this, &RaySelector::PerformClickOnSelectedClickable);
    RaycastManager::OnRaycastProviderUpdated.Remove(this, &RaySelector::DisableSelectingForSeconds);
}

void RaySelector::Update() {
    CheckForClickables();
    UpdateClickableClearTime();
}

void RaySelector::CheckForClickables() {
    const RayProvider* provider = RaycastManager::Provider();
    // Without a source nothing is hit, and the hovered widget counts down.
    if (!provider) {
        _isHitting = false;
        return;
    }
    const Transform& ray = provider->GetTransform();
    const auto hit =
        Physics::Raycast(ray.Position(), ray.Forward(), std::numeric_limits<float>::infinity(), layerMask);
    _isHitting = hit.has_value();
    if (Time::time() < rayEnableTime) {
        _isHitting = false;
        return;
    }
    if (!hit) return;
    // Keeps its old value while nothing is hit, so readers check IsHitting first.
    _lastHitPoint = hit->point;
    Clickable* widget = hit->transform->Object().GetComponent<Clickable>();
    if (!widget) return;
    // Refilled on each hit and counted down in the same Update. With 0.25 s and frames of 0.1 s,
    // the hit frame leaves 0.15, the first miss 0.05, and the second miss clears the widget.
    elapsedClearTime = clearClickableAfterSeconds;
    if (_selectedClickable == widget) return;
    // The old widget is unhovered before the new one is hovered, so the two do not overlap.
    if (Clickable* previous = SelectedClickable()) previous->UnHover();
    _selectedClickable = widget;
    widget->Hover();
}

void RaySelector::UpdateClickableClearTime() {
    Clickable* selected = SelectedClickable();
    if (!selected) return;
    elapsedClearTime -= Time::deltaTime();
    if (elapsedClearTime > 0.0f) return;
    selected->UnHover();
    _selectedClickable = nullptr;
}

void RaySelector::PerformClickOnSelectedClickable() {
    if (palmUpGesture && palmUpGesture->IsWatchFacingUp()) return;
    // The selection outlives the ray for a moment, so a tap just after the ray slips off still
    // clicks.
    if (Clickable* selected = SelectedClickable()) selected->Click();
}

void RaySelector::DisableSelectingForSeconds(RayProvider*) {
    rayEnableTime = Time::time() + disableSeconds;
}
