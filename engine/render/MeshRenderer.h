#pragma once

#include "engine/render/PrimitiveType.h"
#include "engine/render/Renderer.h"

// Draws one of the built-in meshes with its material.
class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    PrimitiveType mesh = PrimitiveType::Cube;  // editor-set
};
