#pragma once

#include "engine/core/Cloneable.h"

// A bubble's wobbly upward drift: each axis is pushed by noise of another axis's coordinate, the vertical
// one biased so that the bubble rises about a quarter of the turbulence per second.
class MoveWithWind : public Cloneable<MoveWithWind> {
public:
    float turbulence = 0.6f;  // editor-set, metres per second at full noise deviation
    float age = 0.0f;

protected:
    void Update() override;
};
