#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class ParticleSystem;
class RaySelector;

// A particle burst on every dispatched tap, where the ray hits, or back at its own starting place when
// the ray hits nothing.
class TapVFX : public Component {
public:
    // Editor-set.
    Ref<ParticleSystem> ps;
    // Editor-set, or the scene's first ray selector.
    Ref<RaySelector> raySelector;

    // The local position at creation.
    Vector3 startPos;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Burst();
};
