#pragma once

#include "engine/core/Component.h"

// Marks a ray source: the ray starts at its object's world position and runs along its forward axis.
class RayProvider : public Component {};
