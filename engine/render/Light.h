#pragma once

#include "engine/core/Cloneable.h"

// A light source; only its intensity is kept (0 is dark).
class Light : public Cloneable<Light> {
public:
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }

private:
    float _intensity = 1.0f;
};
