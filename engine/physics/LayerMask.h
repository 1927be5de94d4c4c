#pragma once

#include <initializer_list>

// Layer masks: bit n selects the scene objects of layer n (0 to 31).
class LayerMask {
public:
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int Everything = ~0;
    // Every layer but "Ignore Raycast", what ray casts test unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    static constexpr int Of(std::initializer_list<int> layers) {
        int mask = 0;
        for (const int layer : layers) mask |= 1 << layer;
        return mask;
    }
    static constexpr bool Contains(int mask, int layer) { return (mask >> layer & 1) != 0; }
};
