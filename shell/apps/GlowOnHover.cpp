/*
 * Looks up the object's renderer once, then writes one of two base colours as hovering starts and
 * ends.
 */
#include "shell/apps/GlowOnHover.h"

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void GlowOnHover::Awake() {
    // With no renderer found, both hover handlers do nothing.
    _mat = GetComponent<Renderer>();
}

void GlowOnHover::StartHover() {
    if (_mat) _mat->GetMaterial().SetColor(Material::kBaseColor, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void GlowOnHover::EndHover() {
    if (_mat) _mat->GetMaterial().SetColor(Material::kBaseColor, Color{0.5f, 0.5f, 0.5f, 1.0f});
}
