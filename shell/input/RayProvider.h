#pragma once

#include "engine/core/Component.h"

// Marks a ray source: the ray starts at its object's world position and runs along its forward axis.
class RayProvider : public Component {
public:
    // The update order of the components that pose a ray source, before the ray selector casts along it.
    static constexpr int kPosingOrder = -2;
};
