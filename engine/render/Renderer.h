#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

// Draws its object with one material; only the material's colour and the enabled flag are kept.
class Renderer : public Component {
public:
    Color MaterialColor() const { return _materialColor; }
    void SetMaterialColor(Color color) { _materialColor = color; }

private:
    Color _materialColor = Color::white();
};
