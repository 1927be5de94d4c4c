/*
 * On each dispatched tap, moves its own object and then plays the particles.
 */
#include "shell/input/TapVFX.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "shell/input/RaySelector.h"
#include "shell/input/TapManager.h"

void TapVFX::Awake() {
    // Kept in the parent's space, unlike the hit point, which is a world position.
    startPos = GetTransform().LocalPosition();
    // An editor-set selector wins; with none found either, Burst falls back to startPos.
    if (!raySelector) raySelector = Object().GetEngine().FindFirstObjectByType<RaySelector>();
}

void TapVFX::OnEnable() {
    TapManager::OnTap.Add(this, &TapVFX::Burst);
}

void TapVFX::OnDisable() {
    TapManager::OnTap.Remove(this, &TapVFX::Burst);
}

void TapVFX::Burst() {
    if (raySelector && raySelector->IsHitting())
        GetTransform().SetPosition(raySelector->LastHitPoint());
    else
        GetTransform().SetLocalPosition(startPos);
    if (ps) ps->Play();
}
