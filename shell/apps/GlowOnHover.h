#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "shell/input/Hoverable.h"

// Lights the widget's material up to white while it is hovered, grey otherwise.
class GlowOnHover : public Hoverable {
protected:
    void Awake() override;
    void StartHover() override;
    void EndHover() override;

private:
    // The renderer whose own material instance glows.
    Ref<Renderer> _mat;
};
