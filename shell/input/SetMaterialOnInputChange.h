#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

class MeshRenderer;
class RayProvider;

// Highlights an input-method button: its renderer shows the active material while the button's ray
// source is the current one, the inactive one otherwise.
class SetMaterialOnInputChange : public Component {
public:
    // Editor-set.
    Ref<RayProvider> rayProvider;
    Material active;
    Material inactive;

    // The renderer on the own object, taken on creation.
    Ref<MeshRenderer> mesh;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetMaterial(RayProvider* newProvider);
};
