/*
 * Converts the selector's world hit point into the parent's local space each frame, by moving a
 * marker there and reading its local position back. Awake has to run before Update, as it makes
 * that marker and looks up a selector.
 */
#include "shell/apps/SnapToSelected.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "shell/input/RaySelector.h"

void SnapToSelected::Awake() {
    // Read before the first Update, which overwrites point 1.
    if (lineRenderer) scaleZ = lineRenderer->GetPosition(1).z;
    SceneObject& marker = SceneObject::Create(Object().Name() + " marker");
    marker.GetTransform().SetParent(GetTransform().Parent(), false);
    worldToLocal = &marker;
    if (!raySelector) raySelector = Object().GetEngine().FindFirstObjectByType<RaySelector>();
}

void SnapToSelected::Update() {
    if (!raySelector || !lineRenderer) return;
    if (!raySelector->IsHitting()) {
        lineRenderer->SetPosition(1, {0.0f, 0.0f, scaleZ});
        return;
    }
    if (!worldToLocal) return;
    Transform& marker = worldToLocal->GetTransform();
    marker.SetPosition(raySelector->LastHitPoint());
    GetTransform().SetLocalPosition(marker.LocalPosition());
    lineRenderer->SetPosition(1, marker.LocalPosition());
}
