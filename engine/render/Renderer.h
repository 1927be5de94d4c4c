#pragma once

#include <utility>

#include "engine/core/Cloneable.h"
#include "engine/render/Material.h"

// Base of the components that draw their object (state only: nothing is drawn). The component's enabled
// flag is the renderer's: a disabled renderer shows nothing. Each renderer owns its material instance.
class Renderer : public Cloneable<Renderer> {
public:
    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }
    // Gives the renderer its own copy of material.
    void SetMaterial(Material material) { _material = std::move(material); }

private:
    Material _material;
};
