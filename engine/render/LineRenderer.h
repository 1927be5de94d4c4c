#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

// Draws a line through its points, given in the local space of its own object.
class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points start at the local origin.
    void SetPositionCount(int count);
    // Zero for an index outside 0..PositionCount()-1.
    Vector3 GetPosition(int index) const;
    // Ignored for an index outside 0..PositionCount()-1.
    void SetPosition(int index, Vector3 position);

private:
    std::vector<Vector3> _positions{Vector3::zero(), Vector3::forward()};
};
